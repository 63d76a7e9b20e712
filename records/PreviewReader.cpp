#include <string>
#include <vector>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "records/FieldSplit.h"
#include "records/LineSource.h"
#include "records/RecordReaders.h"

namespace gvx {

using detail::CutField;

// Whole-file reader of the record browser: the preview arrays, acoustic
// column kept whatever the equipment.
void LectureTotaleFichierSismique(const std::string& Nom_du_Fichier, ApercuEnregistrement& apercu) {
  // The buffer grows to fit a record and is reused by the next file read on the same thread.
  thread_local std::vector<char> tampon;  // one per thread: safe beside a load
  detail::LineSource fichier(Nom_du_Fichier, tampon);
  LectureTotaleFichierSismique(fichier, apercu);
}

void LectureTotaleFichierSismique(detail::LineSource& fichier, ApercuEnregistrement& apercu) {
  const std::string& Nom_du_Fichier = fichier.Name();
  fichier.Skip(3);

  // The sample count has no default here: a bad one stops the preview.
  int32_t nombre = 0;
  {
    const std::string_view ligne = fichier.Next();
    int32_t pos = 1;
    // The first three fields are skipped to reach the fourth, the sample count.
    for (int k = 0; k < 3; ++k) CutField(ligne, pos);
    const std::string_view champ = CutField(ligne, pos);
    if (!TryStrToInt(champ, nombre))
      throw ConversionError("Record \"" + Nom_du_Fichier + "\": '" + Quotable(champ) +
                            "' is not a valid integer value");
  }
  if (nombre < 0 || nombre > TailleMaxSignal)
    throw Error("Record \"" + Nom_du_Fichier + "\": sample count " + IntToStr(nombre) +
                " is outside 0 .. 32768");
  apercu.NombreEchantillonsApercu = nombre;
  apercu.TailleApercu = ChoixTailleFFT(nombre);

  fichier.Skip(3);
  int32_t i = 0;
  // AtEnd stops early when the file holds fewer sample lines than announced, and the loop below
  // zeroes the rest.
  for (; i < nombre && !fichier.AtEnd(); ++i) {
    int32_t v[4];
    // A line whose four fields do not all convert gives four zeros, with no error.
    detail::SampleFields(fichier.Next(), v);
    const auto k = static_cast<size_t>(i);
    apercu.ApercuAcoustique[k] = v[0];
    apercu.ApercuRadiale[k] = v[1];
    apercu.ApercuVerticale[k] = v[2];
    apercu.ApercuTransverse[k] = v[3];
  }
  // ChoixTailleFFT never returns less than its argument, so this pads up from i. For example, 5000
  // samples pad indices 5000 .. 8191 with zeros.
  for (; i < apercu.TailleApercu; ++i) {
    const auto k = static_cast<size_t>(i);
    apercu.ApercuAcoustique[k] = apercu.ApercuRadiale[k] = apercu.ApercuVerticale[k] =
        apercu.ApercuTransverse[k] = 0;
  }
}

}  // namespace gvx
