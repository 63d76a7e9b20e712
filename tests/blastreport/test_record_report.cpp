// A blast report's numbers are those `gvx info` and `gvx check` give for the
// same record: the same routines, compared to the last bit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analyses/Commands.h"
#include "analyses/Peaks.h"
#include "blastreport/RecordReport.h"
#include "blastreport/ReportJson.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "sitelaw/SiteLaw.h"
#include "standards/Rules.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using namespace gvx;
using namespace gvx::blastreport;
using Json = nlohmann::json;

namespace {

// The five rules `gvx check` receives as one comma-separated argument; Report builds its list from
// the same names in the same order, because the verdict comparison pairs r.rules with check's
// output lines one by one.
constexpr const char* kRules = "din4150-3-line1,fr1994,usbm-ri8507-drywall,30cfr816.67-distance,as2187.2-airblast";

// Runs the gvx binary and the in-process report on the same example records so their numbers can
// be compared exactly.
class ReportNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = gvxtest::Variable("GVX_BIN").string();
    examples_ = gvxtest::Variable("GVX_EXAMPLES");
    // Skips before making a scratch folder, so TearDown finds scratch_ empty and removes nothing.
    if (bin_.empty() || !fs::exists(bin_)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    std::string pattern = (fs::temp_directory_path() / "gvx-blastreport-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, which is why the pattern is a mutable
    // std::string passed through data().
    scratch_ = ::mkdtemp(pattern.data());
  }
  // The error_code overload keeps a failed removal from throwing in TearDown; resetting the output
  // folder undoes what the acceleration test sets.
  void TearDown() override {
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
    SetOutputFolder("");
  }
  gvxtest::ProgramRun Run(const std::string& command, const std::vector<std::string>& args) {
    // Every run is prefixed with LC_ALL=C so the binary runs under the C locale whatever the test
    // machine uses.
    return gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin_) + " " + command, args, scratch_);
  }
  // The record loaded as gvx loads it, and its report at 220 m with 45 kg.
  RecordReport Report(const std::string& path, const std::optional<sitelaw::SiteLaw>& law = {}) {
    // The analysis state is global, so it is reset before each load to keep one record's values
    // out of the next record's report.
    ReinitialiseEtat();
    ChargeEnregistrement(path);
    EXPECT_TRUE(Etat.SignalCharge) << path;
    std::vector<const standards::Rule*> rules;
    for (const char* name : {"din4150-3-line1", "fr1994", "usbm-ri8507-drywall", "30cfr816.67-distance",
                             "as2187.2-airblast"})
      rules.push_back(standards::FindRule(name));
    BlastDetails details;
    details.distance = 220;
    details.charge = 45;
    // The report gets 220 m and 45 kg, while check gets only --distance 220; the rules compared
    // must therefore not depend on the charge.
    return ReportLoadedRecord(path, details, {rules, std::nullopt, law});
  }
  std::string bin_;
  fs::path examples_, scratch_;
};

// directory_iterator gives no fixed order; sorting keeps the examples, and their traces, in the
// same order every run.
std::vector<std::string> Examples(const fs::path& folder) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".gvx") r.push_back(e.path().string());
  std::sort(r.begin(), r.end());
  return r;
}

TEST_F(ReportNumbers, PeaksAndVerdictsAreThoseOfGvxInfoAndCheck) {
  bool accelerometer = false;
  for (const std::string& path : Examples(examples_)) {
    SCOPED_TRACE(path);
    const gvxtest::ProgramRun info = Run("info", {"--json", path});
    ASSERT_EQ(info.status, 0) << info.err;
    const Json j = Json::parse(info.out);
    const gvxtest::ProgramRun check = Run("check", {"--json", "--distance", "220", "--standard", kRules, path});
    const RecordReport r = Report(path);

    EXPECT_EQ(r.date, j["date"]);
    EXPECT_EQ(r.hour, j["hour"]);
    EXPECT_EQ(r.recordNumber, j["record_number"]);
    EXPECT_EQ(r.equipmentNumber, j["equipment_number"]);
    const char* names[3] = {"radial", "transverse", "vertical"};
    for (size_t k = 0; k < 3; ++k) {
      const Json& c = j["channels"][names[k]];
      EXPECT_STREQ(r.motion[k].channel, names[k]);
      EXPECT_EQ(r.motion[k].peak.value, c["peak"].get<double>()) << names[k];
      EXPECT_EQ(r.motion[k].peak.unit, c["unit"].get<std::string>());
      // The JSON gives the peak frequency in tenths of a hertz: 123 becomes 12.3 Hz.
      EXPECT_EQ(r.motion[k].peak.hertz, c["peak_frequency_tenths_hz"].get<int>() / 10.0);
      // Acceleration and displacement are present exactly when the record is not an
      // accelerometer's.
      EXPECT_EQ(r.motion[k].acceleration.has_value(), !r.accelerometer);
      EXPECT_EQ(r.motion[k].displacement.has_value(), !r.accelerometer);
    }
    EXPECT_EQ(r.acoustic.value, j["channels"]["acoustic"]["peak"].get<double>());
    EXPECT_EQ(r.acoustic.unit, j["channels"]["acoustic"]["unit"].get<std::string>());
    // Decibels are compared only when the acoustic peak is already in dB and a pressure was found.
    if (r.acoustic.unit == std::string("dB") && r.acousticPascals > 0) {
      EXPECT_NEAR(*r.acousticDecibels, r.acoustic.value, 1e-9);
    }
    if (j["peak_vector_sum"].is_null()) {
      EXPECT_FALSE(r.vectorSum);
    } else {
      EXPECT_EQ(*r.vectorSum, j["peak_vector_sum"]["mm_s"].get<double>());
      EXPECT_EQ(*r.vectorSumTime, j["peak_vector_sum"]["time_s"].get<double>());
    }
    // A record counts as an accelerometer's exactly when its equipment number is 106.
    EXPECT_EQ(r.accelerometer, j["equipment_number"] == 106);
    accelerometer = accelerometer || r.accelerometer;
    EXPECT_TRUE(r.usUnits);
    // Ground scaled distance divides by the square root of the charge, 220 / √45 ≈ 32.8; air
    // scaled distance by the cube root, 220 / ∛45 ≈ 61.8.
    EXPECT_NEAR(*r.groundScaledDistance, 220 / std::sqrt(45.0), 1e-12);
    EXPECT_NEAR(*r.airScaledDistance, 220 / std::cbrt(45.0), 1e-12);

    // Every rule: the verdict gvx check prints, or the refusal it names.
    std::vector<Json> lines;
    // Check prints one JSON object per line; blank lines and the season summary line are dropped,
    // leaving one line per verdict.
    for (const std::string& l : gvxtest::Lignes(check.out))
      if (!l.empty() && l.find("\"season\"") == std::string::npos) lines.push_back(Json::parse(l));
    size_t next = 0;
    // A refused rule prints no line, only a message on stderr, so next advances on verdicts alone;
    // ending equal to lines.size() proves check printed no extra verdict.
    for (const RuleResult& rr : r.rules) {
      SCOPED_TRACE(rr.rule->name);
      if (!rr.verdict) {
        EXPECT_NE(check.err.find(rr.refusal), std::string::npos) << rr.refusal << "\n" << check.err;
        continue;
      }
      ASSERT_LT(next, lines.size());
      const Json& l = lines[next++];
      const standards::Verdict& v = *rr.verdict;
      EXPECT_EQ(v.rule, l["standard"]);
      EXPECT_EQ(v.complies ? "complies" : "exceeds", l["verdict"]);
      EXPECT_EQ(v.channel, l["channel"]);
      EXPECT_EQ(v.measured, l["measured"].get<double>());
      EXPECT_EQ(v.allowed, l["allowed"].get<double>());
      EXPECT_EQ(v.frequency, l["frequency_hz"].get<double>());
      EXPECT_EQ(v.time, l["time_s"].get<double>());
      EXPECT_EQ(v.margin, l["margin_percent"].get<double>());
      EXPECT_EQ(v.method, l["method"]);
    }
    EXPECT_EQ(next, lines.size());
    // The chart: the first rule asked with one and a verdict.
    if (r.accelerometer)
      EXPECT_EQ(r.chartRule, -1);
    else
      EXPECT_EQ(r.chartRule, 0);

    // Through a worker's JSON and back, to the last bit.
    const RecordReport back = ReportFromJson(ReportToJson(r));
    // Comparing the serialised forms catches any field the round trip loses, not just the two
    // checked after it; the unit is a C string, hence STREQ.
    EXPECT_EQ(ReportToJson(back), ReportToJson(r));
    EXPECT_EQ(back.motion[1].peak.value, r.motion[1].peak.value);
    EXPECT_STREQ(back.motion[1].peak.unit, r.motion[1].peak.unit);
  }
  // Without an equipment-106 example, the accelerometer branches above would never run.
  EXPECT_TRUE(accelerometer) << "no record of equipment 106 among the examples";
}

TEST_F(ReportNumbers, AccelerationIsTheAccelerationCommandsInG) {
  const std::string path = (examples_ / "quarry_blast_1024hz.gvx").string();
  const RecordReport r = Report(path);
  // The command computes again and exports in cm/s2, rounded.
  SetOutputFolder(scratch_.string());
  TextesPanneau panneau;
  AccelerationClick(panneau);
  const TableauSignalsismique* exported[3] = {&Etat.AccelerationExportRadiale, &Etat.AccelerationExportTransverse,
                                              &Etat.AccelerationExportVerticale};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_GT(*r.motion[k].acceleration, 0);
    // The report holds g and the export holds cm/s² rounded, so 980.665 converts and 0.5 covers
    // the rounding: 0.0123 g is 12.06 cm/s², exported as 12.
    EXPECT_NEAR(*r.motion[k].acceleration * 980.665, ValeurMax(*exported[k]), 0.5 + 1e-9) << k;
  }
  DeplacementClick(panneau);
  // Compared with exact equality, not a tolerance.
  EXPECT_EQ(*r.motion[0].displacement * 1000, ValeurMax(Etat.DeplacementRadial) * Etat.CoefVitesse * 0.254);
}

TEST_F(ReportNumbers, MissingDetailsLeaveTheirNumbersOut) {
  const std::string path = (examples_ / "quarry_blast_1024hz.gvx").string();
  ReinitialiseEtat();
  ChargeEnregistrement(path);
  // A distance without a charge gives neither scaled distance nor a prediction, yet a rule needing
  // only the distance still reaches a verdict.
  BlastDetails details;  // a distance, no charge
  details.distance = 220;
  const RecordReport r = ReportLoadedRecord(path, details, {{standards::FindRule("30cfr816.67-distance")},
                                                            std::nullopt, sitelaw::GivenLaw(1000, 1.5)});
  EXPECT_FALSE(r.groundScaledDistance);
  EXPECT_FALSE(r.airScaledDistance);
  EXPECT_FALSE(r.prediction);
  ASSERT_TRUE(r.rules[0].verdict);  // the distance is enough for this rule
  // With no details at all, the same rule is refused, and the refusal names the missing --distance
  // option.
  const RecordReport none = ReportLoadedRecord(path, {}, {{standards::FindRule("30cfr816.67-distance")}, {}, {}});
  EXPECT_FALSE(none.rules[0].verdict);
  EXPECT_NE(none.rules[0].refusal.find("needs --distance"), std::string::npos) << none.rules[0].refusal;
  // With both, the law's prediction beside the largest component peak.
  details.charge = 45;
  // With no rules asked, no chart rule can be chosen, so chartRule stays -1 while the prediction
  // still uses the ground scaled distance 220 / √45.
  const RecordReport p = ReportLoadedRecord(path, details, {{}, std::nullopt, sitelaw::GivenLaw(1000, 1.5)});
  ASSERT_TRUE(p.prediction);
  EXPECT_EQ(p.prediction->predicted, sitelaw::Predicted(sitelaw::GivenLaw(1000, 1.5), 220 / std::sqrt(45.0)));
  EXPECT_FALSE(p.prediction->bound);
  EXPECT_EQ(p.prediction->measured,
            std::max({p.motion[0].peak.value, p.motion[1].peak.value, p.motion[2].peak.value}));
  EXPECT_EQ(p.chartRule, -1);
}

}  // namespace
