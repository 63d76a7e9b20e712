// A season's report: its rows in the table's order with their problems, its
// season lines as `gvx check` counts them, and its law as `gvx sitelaw` fits it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "analyses/Commands.h"
#include "blastreport/RecordReport.h"
#include "blastreport/SeasonReport.h"
#include "records/AnalysisState.h"
#include "standards/Rules.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using namespace gvx;
using namespace gvx::blastreport;

namespace {

// Each row's record read as the season reads it.
void ReadRecords(SeasonReport& season) {
  // Rows with an empty path (a row with a problem, or one that only gives a peak) have no record
  // to load.
  for (SummaryRow& row : season.rows) {
    if (row.path.empty()) continue;
    // Etat is shared state that ChargeEnregistrement fills; it is reset before each load so a
    // previous row's load cannot show through, and SignalCharge then tells whether this row's load
    // worked.
    ReinitialiseEtat();
    ChargeEnregistrement(row.path);
    if (!Etat.SignalCharge) {
      row.problem = "unreadable";
      continue;
    }
    row.report = ReportLoadedRecord(row.file, row.details, {season.rules, std::nullopt, std::nullopt});
  }
}

// StartSeason joins each row's file name to the table's folder, so the folder can be removed
// straight after reading; only parsed rows and paths are checked, never the files themselves.
TEST(SeasonReport, RowsInTheTablesOrderEachWithItsDetailsOrProblem) {
  std::string pattern = (fs::temp_directory_path() / "gvx-season-XXXXXX").string();
  const fs::path root = ::mkdtemp(pattern.data());
  std::ofstream(root / "t.csv") << "file,distance_m,charge_kg,ppv_mm_s,location,calibrated,analysed_by\n"
                                   "a.gvx,220,45,,North wall,2026-01-05,B. Lenz\n"
                                   "b.gvx,,45,,Church,,\n"
                                   ",120,30,11.2,Farm,,\n"
                                   "c.gvx,180,x,,Farm,,\n";
  const SeasonStart start = StartSeason((root / "t.csv").string(), {standards::FindRule("fr1994")});
  fs::remove_all(root);
  EXPECT_TRUE(start.table.empty());
  EXPECT_EQ(start.records, 1u);
  const auto& rows = start.season.rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].line, 2);
  EXPECT_EQ(rows[0].path, (root / "a.gvx").string());
  EXPECT_EQ(*rows[0].details.distance, 220);
  EXPECT_EQ(rows[0].details.calibrated, "2026-01-05");
  EXPECT_EQ(rows[0].details.analysedBy, "B. Lenz");
  // A column the table does not have reads as empty text rather than as a problem.
  EXPECT_EQ(rows[0].details.measuredBy, "");
  EXPECT_EQ(rows[0].problem, "");
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[1].file, "b.gvx");
  EXPECT_NE(rows[1].problem.find("distance_m"), std::string::npos) << rows[1].problem;
  // A row with a problem gets no path, so ReadRecords skips it instead of loading a file.
  EXPECT_EQ(rows[1].path, "");
  EXPECT_EQ(rows[2].problem, "");
  // A row without a file needs no record: its given peak is kept and it has no problem.
  EXPECT_EQ(*rows[2].givenPeak, 11.2);
  EXPECT_EQ(rows[3].file, "c.gvx");
  EXPECT_NE(rows[3].problem.find("charge_kg"), std::string::npos) << rows[3].problem;
}

TEST(SeasonReport, TheLawIsGvxSitelawsAndTheSeasonLinesGvxChecks) {
  const fs::path table = gvxtest::Variable("GVX_EXAMPLES") / "blasts.csv";
  const std::string bin = gvxtest::Variable("GVX_BIN").string();
  // The test compares against the real gvx binary, so it is skipped when GVX_BIN is unset or names
  // nothing.
  if (bin.empty() || !fs::exists(bin)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
  SeasonStart start = StartSeason(table.string(), {standards::FindRule("din4150-3-line1"),
                                                   standards::FindRule("as2187.2-airblast")});
  SeasonReport& season = start.season;
  // Records are read before CompleteSeason because the predictions checked below are stored on
  // each row's report.
  ReadRecords(season);
  CompleteSeason(season);

  std::string pattern = (fs::temp_directory_path() / "gvx-season-XXXXXX").string();
  const fs::path scratch = ::mkdtemp(pattern.data());
  // The locale is fixed so the program's number output does not depend on the machine running the
  // test.
  const auto law = gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin) + " sitelaw", {"--json", table.string()},
                                       scratch);
  // Only rows whose record loaded are passed to check, so both sides count the same records.
  std::vector<std::string> records;
  for (const SummaryRow& row : season.rows)
    if (row.report) records.push_back(row.path);
  // The same two rules StartSeason was given, joined with a comma.
  std::vector<std::string> args = {"--json", "--standard", "din4150-3-line1,as2187.2-airblast"};
  args.insert(args.end(), records.begin(), records.end());
  const auto check = gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin) + " check", args, scratch);
  fs::remove_all(scratch);

  ASSERT_EQ(law.status, 0) << law.err;
  const auto j = nlohmann::json::parse(law.out);
  ASSERT_TRUE(season.law) << season.noLaw;
  // Exact double equality: the season's fit must reproduce sitelaw's numbers to the last bit.
  EXPECT_EQ(season.law->law.k, j["k"].get<double>());
  EXPECT_EQ(season.law->law.beta, j["beta"].get<double>());
  EXPECT_EQ(season.law->law.r2, j["r2"].get<double>());
  EXPECT_EQ(season.law->events.size(), j["events"].get<size_t>());
  EXPECT_FALSE(season.law->words.empty());
  // The design: the strictest limit the verdicts met, at the table's distances.
  ASSERT_TRUE(season.law->target);
  EXPECT_FALSE(season.law->design.empty());
  // Each report predicted on that law.
  for (const SummaryRow& row : season.rows)
    if (row.report) {
      ASSERT_TRUE(row.report->prediction) << row.file;
      // Each prediction must equal, exactly, the law evaluated at that report's ground scaled
      // distance.
      EXPECT_EQ(row.report->prediction->predicted,
                sitelaw::Predicted(season.law->law, *row.report->groundScaledDistance));
    }

  std::vector<nlohmann::json> seasons;
  // Only output lines holding a "season" key are kept, each parsed as one JSON object.
  for (const std::string& l : gvxtest::Lignes(check.out))
    if (l.find("\"season\"") != std::string::npos) seasons.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(season.seasons.size(), seasons.size());
  ASSERT_FALSE(seasons.empty());
  // Lines are compared by position, so the season's entries must come in the order check prints
  // them.
  for (size_t k = 0; k < seasons.size(); ++k) {
    EXPECT_EQ(season.seasons[k].year, seasons[k]["season"]);
    EXPECT_EQ(season.seasons[k].rule, seasons[k]["standard"]);
    EXPECT_EQ(season.seasons[k].records, seasons[k]["records"]);
    EXPECT_EQ(season.seasons[k].over, seasons[k]["over"]);
    EXPECT_EQ(season.seasons[k].method, seasons[k]["method"]);
  }
}

}  // namespace
