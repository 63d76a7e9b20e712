// Fuzz target: any bytes as a firing sequence, read from memory. A bad
// sequence may be refused with gvx::Error; it must never crash, read past an
// array or hang, and a read table always ends with its end mark.
#include <cstdint>
#include <string_view>

#include "analyses/FiringSequence.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/LineSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view octets(reinterpret_cast<const char*>(data), size);
  try {
    auto source = gvx::detail::LineSource::FromBytes(octets, "fuzz-sequence.txt");
    gvx::LectureValeurTempsDeDepart(source);
  } catch (const gvx::Error&) {
    return 0;
  }
  // What was read is bounded: an end mark within the table.
  bool fin = false;
  for (int32_t t : gvx::Etat.TempsDeDepart) fin = fin || t == -1;
  if (!fin) __builtin_trap();
  return 0;
}
