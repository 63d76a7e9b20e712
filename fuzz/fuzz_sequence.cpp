// Fuzz target: any bytes as a firing-sequence file. A bad file may be refused
// with gvx::Error; it must never crash, read past an array or hang, and a
// read table always ends with its end mark.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "analyses/FiringSequence.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"

namespace {
const std::string& Chemin() {
  static const std::string chemin = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/gvx-fuzz-seq-" + std::to_string(::getpid()) + ".txt";
  return chemin;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(Chemin().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  try {
    gvx::LectureValeurTempsDeDepart(Chemin());
  } catch (const gvx::Error&) {
    return 0;
  }
  // What was read is bounded: an end mark within the table.
  bool fin = false;
  for (int32_t t : gvx::Etat.TempsDeDepart) fin = fin || t == -1;
  if (!fin) __builtin_trap();
  return 0;
}
