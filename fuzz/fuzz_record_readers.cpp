// Fuzz target: any bytes as a record file through the three record readers.
// A reader may refuse a file with gvx::Error; it must never crash, read past
// an array or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace {
const std::string& Chemin() {
  static const std::string chemin = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/gvx-fuzz-" + std::to_string(::getpid()) + ".gvx";
  return chemin;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(Chemin().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  gvx::InitialisationFichier();
  gvx::Etat.CheminEnregistrement = Chemin();
  try {
    gvx::LectureFichierSismique();
  } catch (const gvx::Error&) {
  }
  gvx::EnTeteEnregistrement enTete;
  try {
    gvx::LectureFichierSismique(Chemin(), enTete);
  } catch (const gvx::Error&) {
  }
  static gvx::ApercuEnregistrement apercu;
  try {
    gvx::LectureTotaleFichierSismique(Chemin(), apercu);
  } catch (const gvx::Error&) {
  }
  return 0;
}
