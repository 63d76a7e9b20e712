// The blasts table: CSV as spreadsheets write it, and every row that cannot
// be used named with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/BlastTable.h"

using namespace gvx::season;

TEST(BlastTable, ReadsWhatSpreadsheetsWrite) {
  // A BOM, CR LF lines, names in another case and order, an unknown column,
  // a quoted field holding a comma, a quote and a line end, an empty row.
  const std::string text =
      "\xEF\xBB\xBF" "Charge_KG,notes,FILE,Distance_m,location,Date\r\n"
      "12.5,\"first, \"\"best\"\"\",a.gvx,100,\"North\r\nwall\",2026-03-01\r\n"
      ",,,,,\r\n"
      "8,,\"b c.gvx\",250.5,,\r\n";
  const BlastTable t = ParseBlastTable(text);
  EXPECT_EQ(t.error, "");
  EXPECT_TRUE(t.problems.empty());
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].line, 2);
  EXPECT_EQ(t.rows[0].file, "a.gvx");
  EXPECT_EQ(t.rows[0].distance, 100);
  EXPECT_EQ(t.rows[0].charge, 12.5);
  EXPECT_EQ(t.rows[0].location, "North\r\nwall");
  EXPECT_EQ(t.rows[0].date, "2026-03-01");
  // The quoted line end moves the next rows down: the row after the empty one is line 5.
  EXPECT_EQ(t.rows[1].line, 5);
  EXPECT_EQ(t.rows[1].file, "b c.gvx");
  EXPECT_EQ(t.rows[1].distance, 250.5);
}

TEST(BlastTable, EachUnusableRowIsNamedWithItsLine) {
  const std::string text =
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "a.gvx,100,10,\n"        // 2: usable
      "b.gvx,,10,\n"           // 3
      "c.gvx,-5,10,\n"         // 4
      "d.gvx,100,0,\n"         // 5
      "e.gvx,100,ten,\n"       // 6
      ",100,10,\n"             // 7: neither a record nor a peak
      ",100,10,0\n"            // 8
      ",100,10,1e999\n"        // 9: not finite
      ",100,10,4.2\n"          // 10: usable
      "f.gvx,12,3,nonsense\n"  // 11: usable, the peak is not read with a record
      "g.gvx,100,10,\"5\n";    // 12: a quote left open
  const BlastTable t = ParseBlastTable(text);
  EXPECT_EQ(t.error, "");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].line, 2);
  EXPECT_EQ(t.rows[1].line, 10);
  EXPECT_EQ(*t.rows[1].ppv, 4.2);
  EXPECT_EQ(t.rows[2].line, 11);
  const struct {
    int line;
    const char* message;
  } expected[] = {
      {3, "distance_m is missing"},
      {4, "distance_m must be above 0, not -5"},
      {5, "charge_kg must be above 0, not 0"},
      {6, "charge_kg 'ten' is not a number"},
      {7, "no record (file) and no ppv_mm_s"},
      {8, "ppv_mm_s must be above 0, not 0"},
      {9, "ppv_mm_s '1e999' is not a number"},
      {12, "a quoted field is not closed"},
  };
  ASSERT_EQ(t.problems.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.problems[i].line, expected[i].line);
    EXPECT_NE(t.problems[i].message.find(expected[i].message), std::string::npos) << t.problems[i].message;
  }
}

TEST(BlastTable, TablesThatCannotBeUsedAtAll) {
  const struct {
    const char* text;
    const char* error;
  } cas[] = {
      {"file,charge_kg\na.gvx,1\n", "no distance_m column"},
      {"file,distance_m\na.gvx,1\n", "no charge_kg column"},
      {"distance_m,charge_kg,location\n1,2,x\n", "no file column"},
      {"file,distance_m,charge_kg,Distance_M\n", "names distance_m twice"},
      {"", "the table is empty"},
      {"\"file,distance_m,charge_kg\n", "not closed"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.text);
    const BlastTable t = ParseBlastTable(c.text);
    EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
    EXPECT_TRUE(t.rows.empty());
  }
}
