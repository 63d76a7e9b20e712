#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standards/Rules.h"
#include "standards/Season.h"
#include "standards/Verdicts.h"

using namespace gvx::standards;

// The date of line 3 (month, day, two-digit year after 2000): only a real
// calendar date is readable.
TEST(SeasonDates, OnlyRealCalendarDatesAreRead) {
  const struct {
    const char* line;
    int year, month, day;  // year 0: no readable date
  } cases[] = {
      {"7,25,18,14,32,12,5", 2018, 7, 25},
      {"12,31,99,23,59,1,5", 2099, 12, 31},
      {" 8, 1,05,14,57,2,5", 2005, 8, 1},
      {"2,29,20,10,00,1,5", 2020, 2, 29},
      {"2,29,19,10,00,1,5", 0, 0, 0},   // 2019 is not a leap year
      {"4,31,18,10,00,1,5", 0, 0, 0},   // April has 30 days
      {"13,1,18,10,00,1,5", 0, 0, 0},
      {"0,5,18,10,00,1,5", 0, 0, 0},
      {"7,0,18,10,00,1,5", 0, 0, 0},
      {"7,25,2018,14,32,12,5", 0, 0, 0},  // the browser would show 202018
      {"7,25,8,14,32,12,5", 0, 0, 0},
      {"7,,18,14,32,12,5", 0, 0, 0},
      {"-7,25,18,14,32,12,5", 0, 0, 0},
      {"7,25,1e,14,32,12,5", 0, 0, 0},
      {"7,25", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto d = DateOfLine(c.line);
    if (c.year == 0) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->year, c.year);
    EXPECT_EQ(d->month, c.month);
    EXPECT_EQ(d->day, c.day);
  }
}

// A record counts against the season when its value is over the season's
// value; on it, it does not.
TEST(SeasonRules, OverTheSeasonValue) {
  const struct {
    const char* rule;
    double measured;
    bool over;
  } cases[] = {
      {"as2187.2-comfort", 5.0, false}, {"as2187.2-comfort", 5.01, true}, {"as2187.2-comfort", 9.9, true},
      {"as2187.2-airblast", 115.0, false}, {"as2187.2-airblast", 115.1, true},
      {"din4150-3-line2", 50.0, false},  // not a season rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.measured));
    Verdict v;
    v.measured = c.measured;
    EXPECT_EQ(OverSeasonValue(*FindRule(c.rule), v), c.over);
  }
}

// At most 5 % of a year's records over the season's value: 1 of 20 is
// exactly 5 % and complies, 1 of 19 is above it; each year on its own.
TEST(SeasonRules, ShareOfEachCalendarYear) {
  auto entries = [](int year, int records, int over) {
    std::vector<SeasonEntry> e;
    for (int i = 0; i < records; ++i) e.push_back({year, i < over});
    return e;
  };
  const struct {
    const char* name;
    const char* rule;
    std::vector<SeasonEntry> entries;
    int records, over;
    double share;
    bool complies;
  } cases[] = {
      {"1 of 20", "as2187.2-comfort", entries(2018, 20, 1), 20, 1, 5.0, true},
      {"1 of 19", "as2187.2-comfort", entries(2018, 19, 1), 19, 1, 100.0 / 19, false},
      {"2 of 40", "as2187.2-airblast", entries(2019, 40, 2), 40, 2, 5.0, true},
      {"3 of 40", "as2187.2-airblast", entries(2019, 40, 3), 40, 3, 7.5, false},
      {"none over", "as2187.2-comfort", entries(2020, 3, 0), 3, 0, 0.0, true},
      {"one record, over", "as2187.2-comfort", entries(2020, 1, 1), 1, 1, 100.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = SeasonVerdictsOf(*FindRule(c.rule), c.entries);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].rule, c.rule);
    EXPECT_EQ(v[0].year, c.entries[0].year);
    EXPECT_EQ(v[0].records, c.records);
    EXPECT_EQ(v[0].over, c.over);
    EXPECT_DOUBLE_EQ(v[0].share, c.share);
    EXPECT_EQ(v[0].complies, c.complies);
    EXPECT_EQ(v[0].allowedShare, 5.0);
  }

  // Two years, given out of order, come back in year order, each counted alone:
  // 1 of 19 in 2019 exceeds although 1 of 20 over both years would not.
  std::vector<SeasonEntry> both = entries(2019, 19, 1);
  both.insert(both.begin(), {2018, false});
  const auto v = SeasonVerdictsOf(*FindRule("as2187.2-comfort"), both);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].year, 2018);
  EXPECT_EQ(v[0].records, 1);
  EXPECT_TRUE(v[0].complies);
  EXPECT_EQ(v[1].year, 2019);
  EXPECT_FALSE(v[1].complies);
  EXPECT_EQ(v[1].value, 5.0);
  EXPECT_EQ(v[1].unit, "mm/s");
  EXPECT_TRUE(SeasonVerdictsOf(*FindRule("din4150-3-line2"), both).empty());
}
