/*
 * Turns what the analysis reader fell back on into one message. Item words a single fallback by
 * its header field, quoting the raw text for fields that did not convert and giving the stated and
 * taken numbers for the rate and the count. FallbackText joins the items in the order given.
 */
#include "records/Fallbacks.h"

#include "common/Conversions.h"
#include "common/Errors.h"

namespace gvx {

namespace {
std::string Item(const Fallback& f) {
  auto quoted = [&f](const char* what) { return std::string(what) + ": '" + Quotable(f.text) + "'"; };
  switch (f.field) {
    case HeaderField::RecordNumbers: return quoted("line 3 (record and equipment numbers)");
    case HeaderField::SamplingLine: return quoted("line 4 (sampling rate and sample count)");
    case HeaderField::SamplingRate:
      return "line 4 (sampling rate): " + IntToStr(f.stated) + " stated, read as " + IntToStr(f.taken);
    case HeaderField::Sensitivity: return quoted("line 7 (sensitivity)");
    case HeaderField::SampleCount:
      return "line 4 (sample count): " + IntToStr(f.stated) + " announced, the file holds " + IntToStr(f.taken) +
             " sample lines (cut short)";
    case HeaderField::SampleLines:
      return "line " + IntToStr(f.stated) + " (samples): " +
             (f.taken == 1 ? std::string("1 sample line does not convert: '")
                           : IntToStr(f.taken) + " sample lines do not convert, the first: '") +
             Quotable(f.text) + "'";
  }
  // Reached only for a value outside the enum, which then adds an empty item.
  return {};
}
}  // namespace

std::string FallbackText(const std::vector<Fallback>& fallbacks) {
  std::string text;
  for (const Fallback& f : fallbacks) {
    // The separator goes before every item but the first, so an empty vector gives an empty text.
    if (!text.empty()) text += "; ";
    text += Item(f);
  }
  return text;
}

}  // namespace gvx
