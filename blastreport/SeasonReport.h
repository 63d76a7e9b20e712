#pragma once
// A season's report from its blasts table: the rows before any record is
// read, then, once each record's report is in its row, the season lines and
// the site law.
#include <string>
#include <vector>

#include "blastreport/BlastReport.h"
#include "blasts/BlastTable.h"
#include "common/Problem.h"

namespace gvx::blastreport {

// What a blasts table's row tells of its blast.
BlastDetails DetailsOf(const blasts::BlastRow& row);

struct SeasonStart {
  SeasonReport season;  // its rows in the table's order, none reported yet
  // About the table as a whole: why it cannot be used (Refused), or that its
  // numbers take a decimal comma (Note).
  Problems table;
  size_t records = 0;  // rows with a record to read
};

// Reads the table: each usable row with its details and its record's path
// (relative to the table's folder), each row left out with its problem and
// the file it names. Raises FileError when the table cannot be read.
SeasonStart StartSeason(const std::string& table, const std::vector<const standards::Rule*>& rules);

// Once the rows hold their reports (or problems): the season rules' lines
// per calendar year, each year's rules in the order asked; the law fitted to
// the table's events as `gvx sitelaw` fits it (the peaks taken from the
// reports, not read again), its words, and the charge design for the
// strictest limit the verdicts met at the table's distances; then each
// report's prediction on that law.
void CompleteSeason(SeasonReport& season);

// The rows whose reports lack a year, for a season rule: named, as `gvx
// check` names them, and left out of the seasons.
std::vector<const SummaryRow*> RowsWithoutYear(const SeasonReport& season);

}  // namespace gvx::blastreport
