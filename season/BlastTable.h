#pragma once
// The blasts table: a CSV the user keeps beside the records, one row per blast
// with its distance and largest charge per delay.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gvx::season {

// One usable row, as read (nothing about the record is known yet).
struct BlastRow {
  int line = 0;          // line of the file where the row starts (the header is line 1)
  std::string file;      // the record as written in the table; may be empty
  double distance = 0;   // metres, > 0
  double charge = 0;     // kg per delay, > 0
  std::optional<double> ppv;          // mm/s, > 0: for rows without a record
  std::optional<double> overpressure; // Pa, > 0: for rows without a record, airblast laws
  std::string location;
  std::string date;
};

// A row left out, and why.
struct RowProblem {
  int line = 0;
  std::string message;
};

struct BlastTable {
  std::vector<BlastRow> rows;
  std::vector<RowProblem> problems;
  // Why the table as a whole cannot be used (a column missing); empty when it can.
  std::string error;
};

// Reads the table's text: RFC 4180 fields (quotes doubled inside quoted
// fields, which may hold commas and line ends), UTF-8 with or without a BOM,
// CR LF or LF lines; the header's names are matched without regard to case,
// in any order, and unknown columns are ignored. Rows whose fields are all
// empty are skipped without a word.
BlastTable ParseBlastTable(std::string_view text);

// The same from a file; raises FileError when it cannot be read.
BlastTable ReadBlastTable(const std::string& path);

}  // namespace gvx::season
