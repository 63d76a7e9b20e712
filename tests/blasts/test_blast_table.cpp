// The blasts table: CSV as spreadsheets write it, and every row that cannot
// be used named with its line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blasts/BlastTable.h"

using namespace gvx;
using namespace gvx::blasts;

TEST(BlastTable, ReadsWhatSpreadsheetsWrite) {
  // A BOM, CR LF lines, names in another case and order, an unknown column,
  // a quoted field holding a comma, a quote and a line end, an empty row.
  const std::string text =
      "\xEF\xBB\xBF" "Charge_KG,notes,FILE,Distance_m,location,Date\r\n"
      "12.5,\"first, \"\"best\"\"\",a.gvx,100,\"North\r\nwall\",2026-03-01\r\n"
      ",,,,,\r\n"
      "8,,\"b c.gvx\",250.5,,\r\n";
  const BlastTable t = ParseBlastTable(text);
  EXPECT_FALSE(Refused(t.problems));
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

TEST(BlastTable, ReportColumnsAreTextInAnyCase) {
  // What a report states of a blast; absent columns and empty fields are empty.
  const BlastTable t = ParseBlastTable(
      "file,distance_m,charge_kg,Instrument,CALIBRATED,measured_by,Analysed_By,notes\n"
      "a.gvx,100,10,\"GV-4, no. 12\",2026-01-05,A. Roux,B. Lenz,\"wet; 2 holes\"\n"
      "b.gvx,200,20,,,,,\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_TRUE(t.problems.empty());
  const BlastRow& r = t.rows[0];
  EXPECT_EQ(r.instrument, "GV-4, no. 12");
  EXPECT_EQ(r.calibrated, "2026-01-05");
  EXPECT_EQ(r.measuredBy, "A. Roux");
  EXPECT_EQ(r.analysedBy, "B. Lenz");
  EXPECT_EQ(r.notes, "wet; 2 holes");
  const BlastRow& e = t.rows[1];
  EXPECT_EQ(e.instrument + e.calibrated + e.measuredBy + e.analysedBy + e.notes, "");
  const BlastTable none = ParseBlastTable("file,distance_m,charge_kg\na.gvx,1,1\n");
  ASSERT_EQ(none.rows.size(), 1u);
  EXPECT_EQ(none.rows[0].notes, "");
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
  EXPECT_FALSE(Refused(t.problems));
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
    EXPECT_NE(t.problems[i].text.find(expected[i].message), std::string::npos) << t.problems[i].text;
    // A number that cannot be used, or a row that cannot be read at all.
    EXPECT_EQ(t.problems[i].kind, expected[i].line == 12 ? ProblemKind::Unreadable : ProblemKind::BadValue);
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
    ASSERT_EQ(t.problems.size(), 1u);
    EXPECT_EQ(t.problems[0].kind, ProblemKind::Refused);
    EXPECT_NE(AtLine(t.problems[0]).find(c.error), std::string::npos) << AtLine(t.problems[0]);
    EXPECT_TRUE(t.rows.empty());
  }
}

// What a spreadsheet in a decimal-comma locale saves as CSV: semicolons
// between columns, commas in numbers. The separator is the one the header
// line uses more, outside quotes.
TEST(BlastTable, SemicolonsAndDecimalCommas) {
  const BlastTable t = ParseBlastTable(
      "file;distance_m;charge_kg;ppv_mm_s;location\n"
      "a.gvx;152,5;12,25;;\"Nord; mur\"\n"
      ";100;10;4,2;\n"
      ";100.5;10;4;\n");  // a point where a comma is due: refused, never read as 1005 or 100.5
  EXPECT_EQ(t.separator, ';');
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].distance, 152.5);
  EXPECT_EQ(t.rows[0].charge, 12.25);
  EXPECT_EQ(t.rows[0].location, "Nord; mur");
  EXPECT_EQ(*t.rows[1].ppv, 4.2);
  ASSERT_EQ(t.problems.size(), 1u);
  EXPECT_EQ(t.problems[0].line, 4);
  EXPECT_NE(t.problems[0].text.find("'100.5' is not a number (the table separates its columns with ';'"),
            std::string::npos) << t.problems[0].text;
  const struct {
    const char* header;
    char separator;
  } cas[] = {
      {"file,distance_m,charge_kg\n", ','},
      {"file;distance_m;charge_kg\n", ';'},
      {"\"a;b;c\",file,distance_m,charge_kg\n", ','},   // quoted semicolons do not count
      {"file;distance_m;charge_kg,x\n", ';'},
      {"file;distance_m,charge_kg\n", ','},             // a tie: the comma
  };
  for (const auto& c : cas) EXPECT_EQ(ParseBlastTable(c.header).separator, c.separator) << c.header;
}

// Empty lines are nothing; a row of empty fields is named (a run of them
// once); a number too small to compute with is refused, naming its column;
// each number keeps the precision its digits give.
TEST(BlastTable, EmptyRowsSubnormalsAndPrecision) {
  const BlastTable t = ParseBlastTable(
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "\n"                // 2: an empty line, silent
      ",,,\n"             // 3: a run of empty rows...
      "  \n"              // 4
      " , ,\t,\n"         // 5: ...to here
      ",100,10,4.9e-324\n"  // 6
      ",1e-310,10,2\n"    // 7
      ",,,\n"             // 8: a row of empty fields alone
      ",12.50,3e2,1\n");  // 9
  ASSERT_EQ(t.notes.size(), 2u);
  EXPECT_EQ(t.notes[0].line, 3);
  EXPECT_EQ(t.notes[0].text, "rows of empty fields up to line 5: skipped");
  EXPECT_EQ(t.notes[1].line, 8);
  EXPECT_EQ(t.notes[1].text, "a row of empty fields: skipped");
  EXPECT_EQ(t.notes[1].kind, ProblemKind::Empty);
  ASSERT_EQ(t.problems.size(), 2u);
  EXPECT_EQ(t.problems[0].line, 6);
  EXPECT_EQ(t.problems[0].text, "ppv_mm_s '4.9e-324' is too small to compute with (below 2.2e-308)");
  EXPECT_EQ(t.problems[1].line, 7);
  EXPECT_NE(t.problems[1].text.find("distance_m '1e-310' is too small"), std::string::npos);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(t.rows[0].distanceResolution, 0.005 / 12.5);
  EXPECT_DOUBLE_EQ(t.rows[0].chargeResolution, 50.0 / 300);
}

// Every file a row names, used or not, in the order of the lines; a table of
// broken rows names the first ones and counts the rest.
TEST(BlastTable, FilesNamedAndRowsCounted) {
  const BlastTable t = ParseBlastTable(
      "file,distance_m,charge_kg\n"
      "a.gvx,100,10\n"
      "b.gvx,,10\n"       // left out, still named
      ",100,10\n"         // no file
      "c.gvx,100,10\n"
      "d.gvx,100,-1\n");
  std::vector<std::pair<int, std::string>> named;
  ForEachNamedFile(t, [&](int line, std::string_view f) { named.emplace_back(line, f); });
  EXPECT_EQ(named, (std::vector<std::pair<int, std::string>>{{2, "a.gvx"}, {3, "b.gvx"}, {5, "c.gvx"}, {6, "d.gvx"}}));

  std::string broken = "file,distance_m,charge_kg\n";
  for (size_t i = 0; i < kListedProblems + 5; ++i) broken += "x" + std::to_string(i) + "\n";
  const BlastTable b = ParseBlastTable(broken);
  EXPECT_EQ(b.problems.size(), kListedProblems);
  EXPECT_EQ(b.problemsUnlisted, 5u);
  EXPECT_EQ(b.problems.back().line, static_cast<int>(kListedProblems) + 1);
  size_t files = 0;
  ForEachNamedFile(b, [&](int, std::string_view) { ++files; });
  EXPECT_EQ(files, kListedProblems + 5);
}
