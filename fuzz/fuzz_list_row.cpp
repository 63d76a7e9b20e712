// Fuzz target: a folder holding one fuzzed record, listed as `gvx list` does
// (the record table's row routine), then previewed as the browser does. A bad
// file may be refused with gvx::Error; nothing may crash, read past an array
// or hang, and the table always has its title row and one row.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/Preview.h"
#include "browser/RecordTable.h"
#include "canvas/RecordingCanvas.h"
#include "common/Errors.h"
#include "records/RecordReaders.h"

namespace {
const std::string& Dossier() {
  static const std::string dossier = [] {
    const std::string d = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                          "/gvx-fuzz-list-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dossier;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string chemin = Dossier() + "rec.gvx";
  FILE* f = std::fopen(chemin.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::vector<std::string> erreurs;
  const auto table = gvx::FolderTable(Dossier(), &erreurs);
  if (table.size() != 2 || table[1][0] != "rec.gvx") __builtin_trap();

  static auto apercu = std::make_unique<gvx::ApercuEnregistrement>();
  try {
    gvx::LectureTotaleFichierSismique(chemin, *apercu);
  } catch (const gvx::Error&) {
    return 0;
  }
  gvx::RecordingCanvas canvas(682, 200);
  gvx::preview::AfficheSignal(canvas, *apercu);
  return 0;
}
