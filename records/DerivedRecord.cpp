#include "records/DerivedRecord.h"

#include <vector>

#include "common/Errors.h"
#include "records/Equipment.h"
#include "records/FieldSplit.h"
#include "records/LineSource.h"

namespace gvx {

namespace {

std::string_view WithoutCr(std::string_view s) {
  while (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

bool EndsWith(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.substr(s.size() - fin.size()) == fin;
}

// The export's label at the end of the file name's stem, with its kind; the
// band of "filtre" is the text the user typed, so anything may stand between
// "filtre" and "Hz". The stem must hold a record's name before the label.
std::optional<DerivedRecord> FromLabel(std::string_view stem) {
  static constexpr struct {
    std::string_view label, kind;
  } kLabels[] = {{"pondere", "weighted"},
                 {"deplacement", "displacement"},
                 {"acceleration", "acceleration"},
                 {"simule", "simulated"}};
  for (const auto& l : kLabels)
    if (stem.size() > l.label.size() && EndsWith(stem, l.label))
      return DerivedRecord{std::string(l.kind), "\"" + std::string(l.label) + "\" ends the path on line 2"};
  const size_t filtre = stem.rfind("filtre");
  if (filtre != std::string_view::npos && filtre > 0 && EndsWith(stem, "Hz") && stem.size() >= filtre + 8)
    return DerivedRecord{"filtered", "\"" + std::string(stem.substr(filtre)) + "\" ends the path on line 2"};
  return std::nullopt;
}

}  // namespace

std::optional<DerivedRecord> DerivedRecordOf(std::string_view line2, std::string_view line3) {
  line2 = WithoutCr(line2);
  constexpr std::string_view kDebut = "\"\",\"", kFin = "\",\"\"";
  if (line2.size() >= kDebut.size() + kFin.size() && line2.substr(0, kDebut.size()) == kDebut &&
      EndsWith(line2, kFin)) {
    const std::string_view chemin = line2.substr(kDebut.size(), line2.size() - kDebut.size() - kFin.size());
    const size_t slash = chemin.find_last_of("/\\");
    const std::string_view nom = slash == std::string_view::npos ? chemin : chemin.substr(slash + 1);
    if (EndsWith(nom, ".gvx"))
      if (auto d = FromLabel(nom.substr(0, nom.size() - 4))) return d;
  }
  // The export appends "0" to line 3 of a record whose velocity factor is 1
  // (equipment 106, accelerations): read back, its equipment is 1060 and its
  // accelerations would pass for velocities.
  int32_t pos = 1;
  line3 = WithoutCr(line3);
  std::string_view appareil;
  for (int k = 0; k < 7; ++k) appareil = detail::CutField(line3, pos);
  const std::string accelerometer = std::to_string(kAccelerometerEquipment);
  if (appareil.size() > accelerometer.size() && appareil.starts_with(accelerometer) &&
      appareil.find_first_not_of('0', accelerometer.size()) == std::string_view::npos)
    return DerivedRecord{"derived", "equipment \"" + std::string(appareil) +
                                        "\" on line 3: 106 with the export's \"0\" appended"};
  return std::nullopt;
}

std::optional<DerivedRecord> DerivedRecordOfFile(const std::string& chemin) {
  try {
    std::vector<char> tampon;
    // Line 2 holds a path: a few KiB are enough, and nothing more is read.
    detail::LineSource lignes(chemin, tampon, size_t{16} << 10, size_t{64} << 10);
    lignes.Next();
    const std::string line2(lignes.Next());
    return DerivedRecordOf(line2, lignes.Next());
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace gvx
