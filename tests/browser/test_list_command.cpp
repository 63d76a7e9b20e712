/*
 * Runs gvx list as a child process on a folder of small records and checks its CSV and workbook
 * against FolderTable, the table the window shows, read back through Python's csv module and
 * openpyxl. The fixture writes three records, one whose name holds a comma, quotes and a line end,
 * plus a text file that must not be listed. Attendu builds the expected rows with the requested
 * decimal separator, then resets it to '.'. Every test is skipped when GVX_BIN does not name an
 * existing file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BrowserTestSupport.h"
#include "browser/RecordTable.h"
#include "common/DecimalSeparator.h"

using namespace gvx;
namespace fs = std::filesystem;

namespace {

class GvxList : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("GVX_BIN");
    if (!bin || !fs::exists(bin)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin_ = bin;
    const auto enr = [](const char* pics, const char* freq) {
      return test::Enregistrement("7,25,18,14,32,12,5", pics, freq);
    };
    dossier_.Write("b.gvx", enr("200,1000,500,300", "237,120,80,95"));
    dossier_.Write("a,b \"c\"\nd.gvx", enr("20,250,0,0", "125,0,0,0"));
    dossier_.Write("Z.GVX", test::Enregistrement("7,25,18,14,32,3,120", "1000,0,0,0", "0,0,0,0"));
    dossier_.Write("notes.txt", "x");
  }

  gvxtest::ProgramRun Lance(const std::vector<std::string>& args, const std::string& env = "LC_ALL=C") {
    // Each run gets an environment prefix (LC_ALL=C unless told otherwise) and runs in the output
    // folder.
    return gvxtest::RunProgram(env + " " + gvxtest::ShellQuote(bin_) + " list", args, sortie_.path());
  }

  // The rows of a CSV text through Python's CSV reader.
  nlohmann::json LitCsv(const std::string& csv) {
    const std::string fichier = sortie_.Write("out.csv", csv);
    const auto r = gvxtest::RunProgram(
        std::string(test::kPython) +
            " -c 'import csv, json, sys; "
            "print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")))))'",
        {fichier}, sortie_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }

  nlohmann::json Attendu(char separateur) {
    // SetDecimalSeparator changes a setting that later FolderTable calls read, so it is put back
    // to '.' once the rows are built.
    SetDecimalSeparator(separateur);
    nlohmann::json j = nlohmann::json::array();
    for (const auto& l : FolderTable(dossier_.path().string())) j.push_back(l);
    SetDecimalSeparator('.');
    return j;
  }

  std::string bin_;
  test::TempFolder dossier_, sortie_;
};

}  // namespace

// The same table as the window's, through a real CSV reader, in both separators.
TEST_F(GvxList, CsvOfTheTable) {
  const auto r = Lance({dossier_.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lu = LitCsv(r.out);
  EXPECT_EQ(lu, Attendu('.'));
  // Header plus three records; notes.txt is left out. Rows come in byte order, so Z.GVX comes
  // before the lower-case names.
  ASSERT_EQ(lu.size(), 4u);
  EXPECT_EQ(lu[1][0], "Z.GVX");
  EXPECT_EQ(lu[2][0], "a,b \"c\"\nd.gvx");
  EXPECT_EQ(lu[2][5], "120 dB");
  // The header line ends with CR LF.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
            "File Name,Equipment Number,Record Number,Date,Hour,Acc (dB),Acc (Pa),F acc,V rad,F rad,V trans,F trans,"
            "V vert,F vert\r\n");

  const auto fr = Lance({dossier_.path().string()}, "LC_ALL=fr_FR.UTF-8");
  ASSERT_EQ(fr.status, 0) << fr.err;
  const auto luFr = LitCsv(fr.out);
  // Under a French locale, b.gvx's V rad reads "15,9", and the raw CSV quotes it because the value
  // holds a comma.
  EXPECT_EQ(luFr, Attendu(','));
  EXPECT_EQ(luFr[3][8], "15,9");
  EXPECT_NE(fr.out.find("\"15,9\""), std::string::npos);
}

// Bytes that are not UTF-8 in a date or a name become U+FFFD, so a strict
// UTF-8 CSV reader reads the whole table; a control character is kept, quoted.
TEST_F(GvxList, CsvIsValidUtf8) {
  dossier_.Write("r\xFF.gvx", test::Enregistrement("7\xE9,25\x01,18,14,32,12,5", "20,250,0,0", "125,0,0,0"));
  const auto r = Lance({dossier_.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The date is built as the identification's second field, then its first, then 20 followed by
  // its third: "25\x01", "7" with a replaced byte, and "2018".
  EXPECT_NE(r.out.find("\"25\x01/7\xEF\xBF\xBD/2018\""), std::string::npos) << r.out;
  const auto lu = LitCsv(r.out);
  ASSERT_EQ(lu.size(), 5u);
  EXPECT_EQ(lu[4][0], "r\xEF\xBF\xBD.gvx");
  EXPECT_EQ(lu[4][3], "25\x01/7\xEF\xBF\xBD/2018");
  EXPECT_EQ(lu[4][2], "12");
  // The row of b.gvx, now fourth of four records, is unchanged by the extra record.
  EXPECT_EQ(lu[3], Attendu('.')[3]);  // the other rows as they were
}

// A record that cannot be read: named on standard error, a row with its name
// only, the others still listed, status 1.
TEST_F(GvxList, RecordThatCannotBeRead) {
  // The link names a file that exists but cannot be read as a record.
  fs::create_symlink("/proc/self/mem", dossier_.path() / "broken.gvx");
  const auto r = Lance({dossier_.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("broken.gvx"), std::string::npos) << r.err;
  const auto lu = LitCsv(r.out);
  ASSERT_EQ(lu.size(), 5u);
  EXPECT_EQ(lu[3][0], "b.gvx");
  // The equipment number comes from the last identification field, 5.
  EXPECT_EQ(lu[3][1], "5");
  // The unreadable record still gets all 14 columns, empty except for its name.
  EXPECT_EQ(lu[4], nlohmann::json({"broken.gvx", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(GvxList, WorkbookAndUsage) {
  const std::string classeur = (sortie_.path() / "t.xlsx").string();
  const auto r = Lance({dossier_.path().string(), "--xlsx", classeur});
  EXPECT_EQ(r.status, 0) << r.err;
  // With --xlsx, nothing is written to standard output.
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::exists(classeur));
  if (test::PythonAvec("openpyxl")) {
    const auto d = gvxtest::RunProgram(
        std::string(test::kPython) +
            " -c 'import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).active; "
            "print(ws.dimensions, ws.cell(4, 1).value, ws.cell(4, 9).value)'",
        {classeur}, sortie_.path());
    // Columns A to N and rows 1 to 4: header plus three records; cell (4, 9) is b.gvx's 15.9,
    // stored in point form.
    EXPECT_EQ(d.out, "A1:N4 b.gvx 15.9\n") << d.err;
  }

  EXPECT_EQ(Lance({"--help"}).status, 0);
  EXPECT_NE(Lance({"--help"}).out.find("usage: gvx list FOLDER"), std::string::npos);
  // No arguments, an unknown option, two folders, or --xlsx without a file each exit with status 2
  // and print a usage message.
  for (const std::vector<std::string>& mauvais :
       {std::vector<std::string>{}, {"--bogus", "x"}, {"a", "b"}, {dossier_.path().string(), "--xlsx"}}) {
    const auto u = Lance(mauvais);
    EXPECT_EQ(u.status, 2) << (mauvais.empty() ? "" : mauvais[0]);
    EXPECT_NE(u.err.find("usage"), std::string::npos);
  }
  const auto absent = Lance({(dossier_.path() / "none").string()});
  // A missing folder is a run error (status 1), named on standard error, with no output.
  EXPECT_EQ(absent.status, 1);
  EXPECT_NE(absent.err.find("none"), std::string::npos);
  EXPECT_EQ(absent.out, "");
}
