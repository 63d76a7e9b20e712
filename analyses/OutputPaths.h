#pragma once
#include <string>

namespace gvx {

// Base of every derived file name (FFT.csv and the derived records): the text
// to which a label and an extension are appended. NomEnregistrement, or, when
// an output folder is set (SetOutputFolder), that folder + "/" + the
// file-name part of NomEnregistrement.
std::string BaseFichiersDerives();

}  // namespace gvx
