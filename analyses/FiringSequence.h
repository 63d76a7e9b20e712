#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace gvx {

namespace detail {
class LineSource;
}

// Most firing times a sequence file may hold: one entry of the 1000-entry
// table always stays free for the end mark -1.
constexpr int32_t MaxTempsDeDepart = 999;

// Field reader of firing-sequence lines: from the 1-based position
// `position`, takes the character there whatever it is, then the following
// ones up to (not including) the next ";" or the end of the line; `position`
// moves just past that ";". Past the end of the line: an empty field.
std::string CoupeChampSequence(std::string_view ligne, int32_t& position);

// Where a list ended at a negative firing time: that time's line in the file
// (1-based, the header is line 1) and how many lines after it, up to the first
// empty line or the end of the file, were not used. Line 0: no negative time.
struct FinListeSequence {
  int32_t ligne = 0;
  int64_t lignesIgnorees = 0;
};

// Reads the firing times of `fichierTemps` into TempsDeDepart, in samples, in
// file order, followed by -1 up to the end of the table. Line 1 is a header;
// the list ends at the first empty line, at the first negative time (files
// close their list with -1) or at the end of the file; field 2 of each line
// (after the first ";") is the time. Lines after a negative time are counted,
// not converted. Returns where a negative time ended the list.
// Failures raise gvx::Error (FileError, ConversionError) and leave the table
// empty (-1 everywhere), so no time of an earlier sequence is ever used:
// a file that cannot be opened or read, a field 2 that is not a whole number,
// and a list of more than MaxTempsDeDepart times.
FinListeSequence LectureValeurTempsDeDepart(const std::string& fichierTemps);
// The same from lines already open (bytes in memory for tests and fuzzing);
// their Name() stands for the file in messages.
FinListeSequence LectureValeurTempsDeDepart(detail::LineSource& entree);

// What the last read of this thread returned (line 0 after a failed read), for
// the callers of "Séquence de tir" that report it.
const FinListeSequence& FinDerniereSequence();

}  // namespace gvx
