// The compliance chart: its points are the verdict's points and those
// `gvx check --points` writes, each rule's limit passes through its
// published corners, an airblast rule has no chart, and the view kind is
// drawn, redrawn and cleared as the others are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analyses/Commands.h"
#include "canvas/RecordingCanvas.h"
#include "common/Errors.h"
#include "common/Round.h"
#include "standards/VerdictText.h"
#include "support/LoadedRecord.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"
#include "views/ComplianceChart.h"
#include "views/ComplianceView.h"
#include "views/ViewKinds.h"
#include "ViewTestSupport.h"

namespace fs = std::filesystem;
using namespace gvx;
using namespace gvx::test;

namespace {

// Lobes of known half-periods at 1024 samples per second, sensitivity 0.0625
// (1600 counts = 25.4 mm/s): a lobe of L samples spans L + 1 sample steps
// between the zeros around it, so its frequency is 1024 / (2 (L + 1)) Hz.
struct Lobe {
  int channel;  // in file order: 1 radial, 2 vertical, 3 transverse
  int32_t start, length, peak;
};
constexpr Lobe kLobes[] = {
    {1, 1000, 31, 400},   // radial, 16 Hz, 6.35 mm/s
    {1, 2000, 7, -800},   // radial, 64 Hz, 12.7 mm/s
    {3, 1500, 127, 100},  // transverse, 4 Hz, 1.5875 mm/s
    {2, 3000, 15, 300},   // vertical, 32 Hz, 4.7625 mm/s
};

gvxtest::RecordShape KnownHalfPeriods() {
  gvxtest::RecordShape r;
  r.voie = [](int c, int32_t i) {
    for (const Lobe& l : kLobes)
      if (c == l.channel && i >= l.start && i < l.start + l.length)
        return i == l.start + l.length / 2 ? l.peak : l.peak / 2;
    return 0;
  };
  return r;
}

double Number(const std::string& s) {
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << s;
  return v;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string x;
  while (std::getline(ss, x, ',')) f.push_back(x);
  return f;
}

constexpr ChartBox kBox{100, 60, 600, 460};

// Where the chart puts (f Hz, v mm/s) on 1..100 Hz and 0.1..100 mm/s.
Pt At(double f, double v) {
  return {kBox.left + Round(std::log10(f) / 2.0 * (kBox.right - kBox.left)),
          kBox.bottom - Round((std::log10(v) + 1.0) / 3.0 * (kBox.bottom - kBox.top))};
}

// The marks inside the box: (colour, hollow, centre).
using MarkAt = std::tuple<int, bool, int32_t, int32_t>;
int ColourCode(Couleur c) { return c == clBlue ? 1 : c == clGreen ? 2 : 0; }

std::vector<MarkAt> MarksIn(const RecordingCanvas& c) {
  std::vector<MarkAt> out;
  for (const auto& r : c.Rects()) {
    if (!r.outlined || ColourCode(r.pen) == 0 || r.y1 > kBox.bottom) continue;
    const int32_t half = (r.x2 - r.x1 - 1) / 2;
    out.emplace_back(ColourCode(r.pen), r.brush == clWhite, r.x1 + half, r.y1 + half);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class ComplianceChart : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::string modele = (fs::temp_directory_path() / "gvx-compliance-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modele.data()), nullptr);
    dossier_ = modele;
    record_ = (dossier_ / "known.gvx").string();
    std::ofstream(record_, std::ios::binary) << gvxtest::RecordText(record_, KnownHalfPeriods());
    ASSERT_TRUE(ChargeEnregistrement(record_).message.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dossier_, ec);
  }

  // The chart of `rule` on the loaded record, as its command leaves it.
  const standards::Verdict& Chart(const std::string& rule) {
    p.RegleConformite = rule;
    EXPECT_EQ(ConformiteClick(p).view, VueConformite);
    return ShownCompliance().verdict;
  }

  fs::path dossier_;
  std::string record_;
};

}  // namespace

// The half-periods of the record, at their known frequencies and velocities,
// against DIN 4150-3 line 2 (linear in frequency from 5 mm/s at 10 Hz to 15 at 50).
TEST_F(ComplianceChart, TheVerdictExaminesEveryHalfPeriod) {
  const standards::Verdict& v = Chart("din4150-3-line2");
  struct Expected {
    const char* channel;
    double f, v, allowed, t;
  };
  const Expected attendus[] = {{"radial", 16, 6.35, 6.5, 1015 / 1024.0},
                               {"radial", 64, 12.7, 16.4, 2003 / 1024.0},
                               {"transverse", 4, 1.5875, 5, 1563 / 1024.0},
                               {"vertical", 32, 4.7625, 10.5, 3007 / 1024.0}};
  ASSERT_EQ(v.examined.size(), std::size(attendus));
  for (size_t i = 0; i < v.examined.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& e = v.examined[i];
    EXPECT_STREQ(e.channel, attendus[i].channel);
    EXPECT_DOUBLE_EQ(e.frequency, attendus[i].f);
    EXPECT_NEAR(e.velocity, attendus[i].v, 1e-12);
    EXPECT_NEAR(e.allowed, attendus[i].allowed, 1e-12);
    EXPECT_DOUBLE_EQ(e.ratio, e.velocity / e.allowed);
    EXPECT_DOUBLE_EQ(e.time, attendus[i].t);
  }
  // The governing point is the verdict's.
  EXPECT_EQ(v.channel, "radial");
  EXPECT_DOUBLE_EQ(v.frequency, 16);
  EXPECT_TRUE(v.complies);
}

// For each kind of rule, the marks on the chart stand where gvx check
// --points puts the verdict's points (the same numbers, to the last bit), in
// their channel's mark; the worst is ringed and the verdict is in words under
// the chart.
TEST_F(ComplianceChart, ThePointsAreThoseOfGvxCheckPoints) {
  const fs::path bin = gvxtest::Variable("GVX_BIN");
  if (bin.empty() || !fs::exists(bin)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
  const std::vector<std::string> rules = {"din4150-3-line2", "bs7385-2-line2", "fr1994", "as2187.2-comfort"};
  std::string liste;
  for (const auto& r : rules) liste += (liste.empty() ? "" : ",") + r;
  const auto run = gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin.string()) + " check",
                                       {"--standard", liste, "--points", record_}, dossier_);
  // 12.7 mm/s is over as2187.2-comfort's 10: exit status 3, as gvx check gives.
  ASSERT_EQ(run.status, 3) << run.err;
  std::vector<std::string> lignes = gvxtest::Lignes(run.out);
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes[0], "record,rule,channel,frequency_hz,velocity_mm_s,allowed_mm_s,ratio,time_s");
  std::map<std::string, std::vector<std::vector<std::string>>> parRegle;
  for (size_t i = 1; i < lignes.size(); ++i) {
    auto f = Fields(lignes[i]);
    ASSERT_EQ(f.size(), 8u) << lignes[i];
    EXPECT_EQ(f[0], record_);
    parRegle[f[1]].push_back(f);
  }
  for (const std::string& rule : rules) {
    SCOPED_TRACE(rule);
    const standards::Verdict& v = Chart(rule);
    const auto& rows = parRegle[rule];
    ASSERT_EQ(rows.size(), v.examined.size());
    ASSERT_FALSE(rows.empty());
    std::vector<MarkAt> attendues;
    size_t pire = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& e = v.examined[i];
      EXPECT_EQ(rows[i][2], e.channel);
      EXPECT_EQ(Number(rows[i][3]), e.frequency);
      EXPECT_EQ(Number(rows[i][4]), e.velocity);
      EXPECT_EQ(Number(rows[i][5]), e.allowed);
      EXPECT_EQ(Number(rows[i][6]), e.ratio);
      EXPECT_EQ(Number(rows[i][7]), e.time);
      const Pt at = At(Number(rows[i][3]), Number(rows[i][4]));
      const std::string voie = rows[i][2];
      attendues.emplace_back(voie == "vertical" ? 2 : 1, voie == "transverse", at.x, at.y);
      if (Number(rows[i][6]) > Number(rows[pire][6])) pire = i;
    }
    std::sort(attendues.begin(), attendues.end());

    RecordingCanvas c(732, 594);
    const ComplianceRange range = ComplianceRangeOf(v);
    ASSERT_EQ(std::tie(range.fLow, range.fHigh, range.vLow, range.vHigh), std::make_tuple(0, 2, -1, 2));
    DrawComplianceChart(c, *ShownCompliance().rule, ShownCompliance().settings, v, kBox);
    EXPECT_EQ(MarksIn(c), attendues);

    // The ring: a red polygon of radius 7 around the worst point.
    const Pt centre = At(Number(rows[pire][3]), Number(rows[pire][4]));
    const auto rings = PolylinesIn(c, clRed, 8);
    ASSERT_FALSE(rings.empty());
    EXPECT_EQ(rings.front().points.front(), (Pt{centre.x + 7, centre.y}));

    // The verdict's first line as gvx check writes it, its columns closed up.
    std::istringstream texte(standards::VerdictText(v));
    std::string premiere, mot, attendu;
    std::getline(texte, premiere);
    std::istringstream mots(premiere);
    while (mots >> mot) attendu += (attendu.empty() ? "" : " ") + mot;
    EXPECT_TRUE(TextOn(c, attendu).has_value()) << attendu;
  }
}

// Each rule's limit passes through its published corners and, between them,
// follows its own shape: DIN's bands linear in frequency (30 Hz is halfway up
// a band on those axes, not on log-log ones), BS 7385-2's lines straight on
// log-log axes, the Swiss steps upright. The US rules add an in/s axis.
TEST_F(ComplianceChart, EachRuleLimitThroughItsCorners) {
  const double usbmLow = 2 * M_PI * 0.762, bsLow = 2 * M_PI * 0.6;
  auto plateau = [](double v, double d) { return v / (2 * M_PI * d); };
  struct Case {
    const char* rule;
    std::optional<double> distance;
    std::vector<std::pair<double, double>> through;  // (Hz, mm/s)
  };
  const Case cases[] = {
      {"din4150-3-line1", {}, {{1, 20}, {10, 20}, {30, 30}, {50, 40}, {75, 45}, {100, 50}}},
      {"din4150-3-line2", {}, {{1, 5}, {10, 5}, {30, 10}, {50, 15}, {75, 17.5}, {100, 20}}},
      {"din4150-3-line3", {}, {{1, 3}, {10, 3}, {30, 5.5}, {50, 8}, {75, 9}, {100, 10}}},
      {"bs7385-2-line1", {}, {{1, 50}, {4, 50}, {100, 50}}},
      {"bs7385-2-line2",
       {},
       {{1, bsLow}, {2, 2 * bsLow}, {4, 15}, {std::sqrt(4.0 * 15), std::sqrt(15.0 * 20)}, {15, 20}, {40, 50},
        {100, 50}}},
      {"usbm-ri8507-drywall",
       {},
       {{1, usbmLow},
        {plateau(19.05, 0.762), 19.05},
        {plateau(19.05, 0.2032), 19.05},
        {plateau(50.8, 0.2032), 50.8},
        {100, 50.8}}},
      {"usbm-ri8507-plaster",
       {},
       {{1, usbmLow}, {plateau(12.7, 0.762), 12.7}, {plateau(12.7, 0.2032), 12.7}, {plateau(50.8, 0.2032), 50.8}}},
      {"sn640312a-normal", {}, {{1, 15}, {30, 15}, {30, 20}, {60, 20}, {60, 30}, {100, 30}}},
      {"fr1994", {}, {{1, 2}, {5, 10}, {30, 10}, {100, 33.3}}},
      {"30cfr816.67-distance", 1000.0, {{1, 25.4}, {10, 25.4}, {100, 25.4}}},
      {"as2187.2-comfort", {}, {{1, 10}, {100, 10}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rule);
    const standards::Rule* rule = standards::FindRule(k.rule);
    ASSERT_NE(rule, nullptr);
    ASSERT_TRUE(HasComplianceChart(*rule));
    standards::Verdict v;
    v.rule = k.rule;
    RecordingCanvas c(732, 594);
    DrawComplianceChart(c, *rule, {k.distance, {}}, v, kBox);
    std::vector<RecordingCanvas::Segment> limite;
    for (const auto& s : c.Lines())
      if (s.pen == clBlack && s.penWidth == 2 && s.from.y <= kBox.bottom && s.to.y <= kBox.bottom) limite.push_back(s);
    ASSERT_FALSE(limite.empty());
    for (auto [f, mm] : k.through) {
      const Pt at = At(f, mm);
      // A corner is a vertex, a point between them on a segment, within a pixel.
      bool passe = false;
      for (const auto& s : limite) {
        if (s.from == at || s.to == at) passe = true;
        if (s.from.x < at.x && at.x < s.to.x) {
          const double y = s.from.y + (s.to.y - s.from.y) * double(at.x - s.from.x) / (s.to.x - s.from.x);
          passe = passe || std::abs(y - at.y) <= 1.0;
        }
      }
      EXPECT_TRUE(passe) << f << " Hz, " << mm << " mm/s at (" << at.x << ", " << at.y << ")";
    }
    // in/s beside the US rules' charts, 1 in/s at 25.4 mm/s.
    const auto inch = TextOn(c, "in/s");
    EXPECT_EQ(inch.has_value(), k.rule[0] == 'u' || k.rule[0] == '3');
    if (inch) {
      bool un = false;
      for (const auto& t : c.Texts())
        un = un || (t.text == "1" && t.x > kBox.right && std::abs(t.y + 7 - At(10, 25.4).y) <= 7);
      EXPECT_TRUE(un);
    }
  }
}

// An airblast rule has no chart; an unknown rule, none chosen or a setting
// missing is refused, and nothing of an earlier chart stays to print.
TEST_F(ComplianceChart, RefusedRulesLeaveNoChart) {
  Chart("din4150-3-line1");
  ASSERT_TRUE(Etat.ConformiteCalculee);
  struct Case {
    const char* rule;
    const char* says;
  };
  const Case cases[] = {{"30cfr816.67-airblast", "Rule 30cfr816.67-airblast limits the air overpressure: it has no compliance chart"},
                        {"as2187.2-airblast", "Rule as2187.2-airblast limits the air overpressure: it has no compliance chart"},
                        {"din4150", "No rule named 'din4150' (gvx check --standards lists them)"},
                        {"", "No rule chosen for the compliance chart"},
                        {"30cfr816.67-distance", "rule 30cfr816.67-distance needs --distance (metres from the blast to the structure)"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rule);
    Etat.ConformiteCalculee = true;
    p.RegleConformite = k.rule;
    try {
      ConformiteClick(p);
      ADD_FAILURE() << "no refusal";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), k.says);
    }
    if (std::string(k.rule).find("airblast") != std::string::npos) {
      EXPECT_FALSE(HasComplianceChart(*standards::FindRule(k.rule)));
    }
  }
  // The record that cannot be checked: its verdict's own message.
  p.RegleConformite = "din4150-3-line1";
  Etat.NumeroAppareil = 106;
  EXPECT_THROW(ConformiteClick(p), Error);
  EXPECT_FALSE(Etat.ConformiteCalculee);
  EXPECT_FALSE(ShouldDraw(BtnRedessineClick(p)));
}

// The ninth row of the view kinds: drawn by its command, redrawn by "Redraw
// Analysis", cleared by "Setting Zero" and by a load.
TEST_F(ComplianceChart, OneMoreViewKind) {
  const ViewKind* v = FindViewKind("compliance");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v, FindViewKind(VueConformite));
  p.RegleConformite = "bs7385-2-line2";
  const CommandResult r = RunViewCommand(p, VueConformite, "", "");
  EXPECT_EQ(ViewToDraw(r), v);
  EXPECT_EQ(Etat.TypeAffichage, VueConformite);
  EXPECT_EQ(ViewToDraw(BtnRedessineClick(p)), v);
  RecordingCanvas c(732, 594);
  v->draw(c, p);
  EXPECT_TRUE(TextOn(c, "Compliance chart: " + standards::FindRule("bs7385-2-line2")->title).has_value());

  Recalagezero1Click(p);
  EXPECT_EQ(Etat.TypeAffichage, VueConformite);
  EXPECT_FALSE(ShouldDraw(BtnRedessineClick(p)));
  RunViewCommand(p, VueConformite, "", "");
  EXPECT_TRUE(ShouldDraw(BtnRedessineClick(p)));
  ChargeEnregistrement(record_);
  EXPECT_FALSE(Etat.ConformiteCalculee);
}
