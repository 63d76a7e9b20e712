#pragma once
#include <string>

#include "records/ArrayTypes.h"

namespace gvx {

// Writes a derived record beside the record (or into the output folder), named
// by the record's base + `donnee` + ".gvx", in the record layout: the loaded
// record's header lines, the peaks and peak frequencies of the four arrays,
// NombreEchantillons sample lines (Voie1..Voie4 in file-column order:
// acoustic, radial, vertical, transverse), then 40 lines "0,0,0,0"; CR LF.
// For CoefVitesse 1.0 the identification line is written with "0" appended
// (the record's own line, once per file) and the sensitivity as "0.0393".
// Raises FileError when the file cannot be written (an earlier one stays).
void SauvegardeSignal(const std::string& donnee, const TableauSignalsismique& Voie1,
                      const TableauSignalsismique& Voie2, const TableauSignalsismique& Voie3,
                      const TableauSignalsismique& Voie4);

}  // namespace gvx
