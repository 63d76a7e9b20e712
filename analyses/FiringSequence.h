#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace gvx {

// Most firing times a sequence file may hold: one entry of the 1000-entry
// table always stays free for the end mark -1.
constexpr int32_t MaxTempsDeDepart = 999;

// Field reader of firing-sequence lines: from the 1-based position
// `position`, takes the character there whatever it is, then the following
// ones up to (not including) the next ";" or the end of the line; `position`
// moves just past that ";". Past the end of the line: an empty field.
std::string CoupeChampSequence(std::string_view ligne, int32_t& position);

// Reads the firing times of `fichierTemps` into TempsDeDepart, in samples, in
// file order, followed by -1 up to the end of the table. Line 1 is a header;
// the list ends at the first empty line or at the end of the file; field 2 of
// each line (after the first ";") is the time.
// Failures raise gvx::Error (FileError, ConversionError) and leave the table
// empty (-1 everywhere), so no time of an earlier sequence is ever used:
// a file that cannot be opened or read, a field 2 that is not a whole number
// or is negative, and a file of more than MaxTempsDeDepart times.
void LectureValeurTempsDeDepart(const std::string& fichierTemps);

}  // namespace gvx
