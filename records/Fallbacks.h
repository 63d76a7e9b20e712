#pragma once
// What the analysis reader fell back on, as values a caller can test, and
// the one text that names them (the analysis state's DefautsEnTete).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gvx {

// A header field that did not give its own value, and what stands for it.
enum class HeaderField : uint8_t {
  RecordNumbers,  // line 3 fields 6 and 7 do not both convert: both taken as 0
  SamplingLine,   // line 4 fields 3 and 4 do not both convert: 1024 and 1 taken
  SamplingRate,   // line 4 field 3 below 1024: 1024 taken
  Sensitivity,    // line 7 neither converts nor is a usual text: 0.0625 taken
  SampleCount,    // fewer sample lines than line 4 announces: the rest read as zeros
  SampleLines,    // sample lines whose four fields do not all convert: read as zeros
};

struct Fallback {
  HeaderField field;
  // What the record holds there, for the fields that did not convert: the
  // first 40 bytes of line 3 or 4, the sensitivity field, or the first sample
  // line that does not convert.
  std::string text;
  // For the numbers that converted but were not kept: the rate stated, or the
  // sample count announced. For sample lines: the file's line number of the
  // first that does not convert.
  int32_t stated = 0;
  // What was taken instead: 1024 for the rate, the sample lines the file holds
  // for the count. For sample lines: how many do not convert.
  int32_t taken = 0;

  bool operator==(const Fallback&) const = default;
};

// What one load of the analysis reader fell back on.
struct ReadFallbacks {
  std::vector<Fallback> items;  // in the order of the lines
  // Line 4 field 3 as the record states it, when it converts (the reader
  // keeps at least 1024 and 1024 when the line does not convert).
  std::optional<int32_t> statedRate;

  bool empty() const { return items.empty(); }
  void clear() {
    items.clear();
    statedRate.reset();
  }
};

// The fallbacks as "line N (what): ..." items separated by "; ", as gvx and
// the window show them; empty when there are none.
std::string FallbackText(const std::vector<Fallback>& fallbacks);

}  // namespace gvx
