#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standards/Rules.h"
#include "standards/Verdicts.h"

namespace gvx::standards {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The date of a record's identification line (line 3: month, day, the year
// after 2000 in two digits, hour, ...), read as the page frame's heading
// reads it; nothing when these fields are not a real calendar date.
std::optional<CalendarDate> DateOfLine(std::string_view line);

// The loaded record's date (Etat.LigneEnTete).
std::optional<CalendarDate> RecordDate();

// Whether a record's verdict under a season rule counts against the season:
// its measured value above the season's value (on it is within it).
bool OverSeasonValue(const Rule& r, const Verdict& v);

// One record's part in a season rule's count.
struct SeasonEntry {
  int year;
  bool over;
};

// A season rule's verdict on the records of one calendar year.
struct SeasonVerdict {
  std::string rule;
  int year = 0;
  int records = 0;
  int over = 0;            // records over the season's value
  double share = 0;        // percent of the records over it
  bool complies = true;    // share at most the allowed share
  double value = 0;        // the season's value, in `unit`
  double allowedShare = 0; // percent
  std::string unit;        // "mm/s" or "dB"
  std::string method;      // in words a report can quote
};

// A season rule's verdicts, one per calendar year of the entries, in year order.
std::vector<SeasonVerdict> SeasonVerdictsOf(const Rule& r, const std::vector<SeasonEntry>& entries);

}  // namespace gvx::standards
