/*
 * Reads a record's calendar date from its identification line and turns per-record season entries
 * into one verdict per calendar year. DateOfLine takes month, day and two-digit year fields and
 * accepts them only as decimal digits that form a real Gregorian date; RecordDate applies it to
 * the loaded record's heading line. SeasonVerdictsOf counts the records, and those over the season
 * value, for each year, then compares that share with the rule's allowed percentage.
 */
#include "standards/Season.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace gvx::standards {

namespace {

// A field of `fewest` to `most` decimal digits, blanks around it allowed.
std::optional<int> Digits(std::string_view field, size_t fewest, size_t most) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  // Blanks are trimmed first, so a field of blanks only is empty and fails any nonzero `fewest`.
  if (field.size() < fewest || field.size() > most) return std::nullopt;
  if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int v = 0;
  // DateOfLine is the only caller and allows at most two digits, so this parse cannot overflow an
  // int.
  std::from_chars(field.data(), field.data() + field.size(), v);
  return v;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2024 is leap and 2023 is not; 2000 is leap because it is a multiple of 400.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<CalendarDate> DateOfLine(std::string_view line) {
  int32_t pos = 1;
  const std::string month = IndiqueDateheure(line, pos);
  const std::string day = IndiqueDateheure(line, pos);
  const std::string year = IndiqueDateheure(line, pos);
  // The record browser writes the year as "20" and these two digits.
  const auto m = Digits(month, 1, 2), d = Digits(day, 1, 2), y = Digits(year, 2, 2);
  if (!m || !d || !y) return std::nullopt;
  // A year field of 07 gives 2007, so every date read here falls between 2000 and 2099.
  const CalendarDate date{2000 + *y, *m, *d};
  // The month is range-checked before DaysIn indexes its table; 29/2/23 fails against 28 days,
  // while 29/2/24 passes.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysIn(date.year, date.month))
    return std::nullopt;
  return date;
}

std::optional<CalendarDate> RecordDate() { return DateOfLine(Etat.LigneEnTete); }

bool OverSeasonValue(const Rule& r, const Verdict& v) { return r.season && v.measured > r.season->value; }

std::vector<SeasonVerdict> SeasonVerdictsOf(const Rule& r, const std::vector<SeasonEntry>& entries) {
  std::vector<SeasonVerdict> verdicts;
  // A rule without a season gives no verdicts, and empty entries also give none.
  if (!r.season) return verdicts;
  std::map<int, std::pair<int, int>> years;  // year: records, over
  for (const SeasonEntry& e : entries) {
    // operator[] starts a new year at 0 records and 0 over; the map keeps the years ascending,
    // which sets the output order.
    auto& [records, over] = years[e.year];
    ++records;
    if (e.over) ++over;
  }
  // Every quantity other than overpressure is reported as a velocity in mm/s.
  const bool velocity = r.quantity != Quantity::Overpressure;
  const std::string unit = velocity ? "mm/s" : "dB";
  for (const auto& [year, count] : years) {
    SeasonVerdict v;
    v.rule = r.name;
    v.year = year;
    v.records = count.first;
    v.over = count.second;
    // Each year in the map has at least one record, so this never divides by zero.
    v.share = 100.0 * v.over / v.records;
    // Whole counts compared exactly: 1 of 20 is 5 %, within a 5 % share.
    v.complies = 100.0 * v.over <= r.season->sharePercent * v.records;
    v.value = r.season->value;
    v.allowedShare = r.season->sharePercent;
    v.unit = unit;
    v.method = "Records of " + std::to_string(year) + " whose " +
               (velocity ? "peak particle velocity (largest of the three velocity channels)"
                         : "peak air overpressure level (dB linear)") +
               " is over " + MethodNumber(v.value, velocity ? 2 : 1) + " " + unit + ", against " + r.source +
               ": at most " + MethodNumber(v.allowedShare, 1) +
               " % of a calendar year's records; records without a readable date are left out.";
    verdicts.push_back(v);
  }
  return verdicts;
}

}  // namespace gvx::standards
