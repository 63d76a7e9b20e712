#pragma once
// The blasts table: a CSV the user keeps beside the records, one row per blast
// with its distance and largest charge per delay.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"

namespace gvx::blasts {

// One usable row, as read (nothing about the record is known yet).
struct BlastRow {
  int line = 0;          // line of the file where the row starts (the header is line 1)
  std::string file;      // the record as written in the table; may be empty
  double distance = 0;   // metres, > 0
  double charge = 0;     // kg per delay, > 0
  // Half a unit of the last digit each was written with, relative to its
  // value: how precisely the table gives them.
  double distanceResolution = 0, chargeResolution = 0;
  std::optional<double> ppv;          // mm/s, > 0: for rows without a record
  std::optional<double> overpressure; // Pa, > 0: for rows without a record, airblast laws
  std::string location;
  std::string date;
  // What a blast report states beside the numbers; the site law ignores them.
  std::string instrument, calibrated, measuredBy, analysedBy, notes;
};

// Files named on rows, in one text (a broken table may name millions); a
// file named again on the next row is kept once, at its first line.
class FileList {
 public:
  void Add(int line, std::string_view file);
  size_t size() const { return lines_.size(); }
  int Line(size_t i) const { return lines_[i]; }
  std::string_view File(size_t i) const;

 private:
  std::vector<int> lines_;
  std::vector<uint32_t> ends_;  // a table holds at most 64 MiB
  std::string names_;
};

// Rows left out are listed up to this many; the rest are counted. A table
// of millions of broken rows would otherwise take tens of bytes per byte.
constexpr size_t kListedProblems = 10000;

struct BlastTable {
  // Grown without copies: a table may hold millions of rows.
  std::deque<BlastRow> rows;
  // Rows left out (BadValue, Unreadable), by line; or, alone, why the table
  // as a whole cannot be used (Refused: a column missing, nothing read).
  Problems problems;
  size_t problemsUnlisted = 0;  // rows left out beyond kListedProblems
  // Rows skipped that carry nothing but separators (Empty), a run of them as
  // one note at its first line.
  Problems notes;
  // The files named on rows left out (the usable rows hold their own), by line.
  FileList filesLeftOut;
  // The field separator, found on the header line: ',' or ';'. With ';'
  // numbers take a decimal comma, as spreadsheets in such locales write them.
  char separator = ',';
};

// A problem as the table's messages give it: "line N: " before its text when
// it concerns a line.
std::string AtLine(const Problem& problem);

// Reads the table's text: RFC 4180 fields (quotes doubled inside quoted
// fields, which may hold separators and line ends), UTF-8 with or without a
// BOM, CR LF, LF or CR lines; the header's names are matched without regard
// to case, in any order, and unknown columns are ignored. The text columns
// location, date, instrument, calibrated, measured_by, analysed_by and notes
// are optional. The separator is
// the one of ',' and ';' that the header line uses more (',' on a tie).
// Empty lines are skipped without a word; rows whose fields are all empty
// are skipped and named in `notes`. Numbers must be normal doubles above 0
// (a subnormal is refused: nothing computed from it could be trusted).
// No record of the text is kept beyond the fields of the known columns, so
// memory stays near the text's size whatever its shape.
BlastTable ParseBlastTable(std::string_view text);

// The same from a file; raises FileError when it cannot be opened or read. Only a
// regular file is read: a FIFO or a device is refused at once, never waited on.
BlastTable ReadBlastTable(const std::string& path);

// Calls `visit(line, file)` for every record file the table names, as
// written, on rows used or not, by line.
void ForEachNamedFile(const BlastTable& table, const std::function<void(int, std::string_view)>& visit);

}  // namespace gvx::blasts
