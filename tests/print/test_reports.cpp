// The signal reports: boxes, report lines, amplitudes and floors, on a recorded page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Round.h"
#include "print/SignalReports.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

class Report : public PageTest {
 protected:
  // y of sample `i` on the n-th trace of a colour (default window: all 4096 samples).
  int32_t Y(Couleur c, size_t n, int32_t i) { return Traces(Page(), c).at(n).points.at(1 + static_cast<size_t>(i)).y; }
  // Texts of the report lines (x 10.5 cm), as (y, text).
  std::vector<std::pair<int32_t, std::string>> Lines() {
    std::vector<std::pair<int32_t, std::string>> out;
    for (auto& t : Page().Texts())
      if (t.x == 2480) out.push_back({t.y, t.text});
    return out;
  }
};

}  // namespace

TEST_F(Report, RawSignalPage) {
  Etat.VoieAcoustique[1000] = 9;  // below the floor of 15 counts
  Etat.VoieRadiale[1000] = -300;
  Etat.VoieVerticale[2000] = 100;
  ImprimeSignal(job, p);
  EXPECT_EQ(job.ended, 1);

  // Four full-width axes from 2 cm, 17.5 cm long, at 11.75, 16.25, 20.75 and 25.25 cm.
  EXPECT_EQ(Axes(Page(), 4134), (std::vector<Pt>{{472, 2776}, {472, 3839}, {472, 4902}, {472, 5965}}));
  const std::pair<const char*, Couleur> names[] = {{"Acc", clRed}, {"Rad", clBlue}, {"Tran", clBlue}, {"Vert", clGreen}};
  const int32_t ys[] = {2717, 3780, 4843, 5906};
  for (size_t k = 0; k < 4; ++k) {
    const auto t = TextAt(Page(), names[k].first);
    ASSERT_TRUE(t) << names[k].first;
    EXPECT_EQ((Pt{t->x, t->y}), (Pt{283, ys[k]}));
    EXPECT_EQ(t->colour, names[k].second);
    EXPECT_EQ(t->size, 7);
  }
  // Each trace's own texts are in its colour.
  EXPECT_EQ(TextAt(Page(), "Pmax : 113 dB at T 0.977").value().colour, clRed);
  EXPECT_EQ(TextAt(Page(), "Vmax : -7.6 mm/s à T 0.977").value().colour, clBlue);
  EXPECT_EQ(TextAt(Page(), "Vmax : 2.5 mm/s à T 1.953").value().colour, clGreen);
  EXPECT_EQ(Page().FontColor(), clBlack);

  // Full scale ±2 cm (472 dots): 15 counts for the acoustic channel, the
  // largest ground peak (300 counts) for the three ground channels.
  EXPECT_EQ(Y(clRed, 0, 1000), 2776 - Round(9 * 472 / 15.0));
  EXPECT_EQ(Y(clBlue, 0, 1000), 3839 + 472);
  EXPECT_EQ(Y(clGreen, 0, 2000), 5965 - Round(100 * 472 / 300.0));
}

TEST_F(Report, RawSignalScaleFloors) {
  struct Case {
    double coefVitesse;
    int32_t equipment, peak;
    double fullScale;  // counts at ±2 cm
    std::string label;
  };
  const Case cases[] = {
      {0.01, 5, 100, 197, "Vmax : 0.3 mm/s à T 0.977"},    // floor Round(0.5 / 0.00254) = 197
      {0.1, 106, 50, 100, "Amax : 5.0 mg à T 0.977"},       // floor 10 mg: Round(10 / 0.1) = 100
      {0.1, 106, 400, 400, "Amax : 40.0 mg à T 0.977"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Etat.CoefVitesse = c.coefVitesse;
    Etat.NumeroAppareil = c.equipment;
    Etat.VoieRadiale[1000] = c.peak;
    ImprimeSignal(job, p);
    EXPECT_EQ(Y(clBlue, 0, 1000), 3839 - Round(c.peak * 472 / c.fullScale));
    EXPECT_TRUE(TextAt(Page(), c.label));
  }
}

TEST_F(Report, ComparisonReportsLayout) {
  struct Case {
    const char* name;
    void (*print)(PrintJob&, TextesPanneau&);
    TableauSignalsismique* derivedRadial;
    std::vector<double> rows;  // zero lines, cm
    int32_t height;              // box height, dots
    std::vector<std::pair<double, std::string>> lines;
  };
  auto& e = Etat;
  const Case cases[] = {
      {"weighted", ImprimeValeurponderee, &e.VoiePondereeRadiale, {11.75, 16.25, 20.75, 25.25}, 472,
       {{5.8, "Weighting following French Regulation 22/09/94"},
        {6.5, "Acoustique weighted : 0 dBa à "},
        {7.2, "Radial weighted : 12.7 mm/s à "},
        {7.9, "Transverse weighted : 0.0 mm/s à "},
        {8.6, "Verticale weighted : 0.0 mm/s à "}}},
      {"filtered", Imprimesignalfiltre, &e.VoieFiltreeRadiale, {12.5, 18.5, 24.5}, 650,
       {{6.5, "Signal filtered between 2 and 45 Hz"},
        {7.2, "Radial filtered : 12.7 mm/s at "},
        {7.9, "Transverse filtered : "},
        {8.6, "Verticale filtered : "}}},
      {"acceleration", ImprimeAcceleration, &e.AccelerationRadiale, {12.5, 18.5, 24.5}, 650,
       {{7.2, "Radial Acceleration : 0.013 m/s2 at "},  // 12.7 mm/s2
        {7.9, "Transverse Acceleration : "},
        {8.6, "Vertical Acceleration : "}}},
      {"displacement", ImprimeDeplacement, &e.DeplacementRadial, {12.5, 18.5, 24.5}, 650,
       {{7.2, "Radial Displacement : 13 microns at "},
        {7.9, "Transverse Displacement : "},
        {8.6, "Vertical Displacement : "}}},
      {"simulated", ImprimesignalSimule, &e.VoieSimuleeRadiale, {12.5, 18.5, 24.5}, 650,
       {{7.2, "Radial Simulated Velocity : 12.7 mm/s at "},
        {7.9, "Transverse Simulated Velocity : "},
        {8.6, "Verticale Simulated Velocity : "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    job = RecordingJob{};
    p.EdtFinf = "2";  // printed as typed
    p.EdtFsup = "45";
    (*c.derivedRadial)[1000] = 500;
    c.print(job, p);
    EXPECT_EQ(job.ended, 1);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].first, Round(c.lines[k].first * 600 / 2.54));
      EXPECT_EQ(lines[k].second.substr(0, c.lines[k].second.size()), c.lines[k].second);
      if (c.lines[k].first >= 7.2) {
        EXPECT_EQ(lines[k].second.substr(lines[k].second.size() - 3), " Hz");
      }
    }
    // Left boxes from 1.25 cm, right boxes from 10.75 cm, 9 cm long, row by row.
    std::vector<Pt> axes;
    for (double y : c.rows) {
      axes.push_back({295, Round(y * 600 / 2.54)});
      axes.push_back({2539, Round(y * 600 / 2.54)});
    }
    EXPECT_EQ(Axes(Page(), 2126), axes);
    // The derived radial trace: the right box of the first velocity row.
    const size_t n = c.rows.size() == 4 ? 1 : 0;
    // 500 counts is the largest peak, hence full scale, except under the
    // acceleration floor of 0.05 m/s2 (1969 counts).
    const double full = c.derivedRadial == &e.AccelerationRadiale ? 1969 : 500;
    EXPECT_EQ(Traces(Page(), clBlue).at(1).points.at(1 + 1000).y,
              Round(c.rows[n] * 600 / 2.54) - Round(500 * c.height / full));
  }
}

TEST_F(Report, WeightedAcousticRowFollowsTheAcousticFactor) {
  Etat.VoieAcoustique[1000] = 9;
  Etat.VoiePondereeAcoustique[1000] = 12;  // both under the floor: 15 counts at full scale
  ImprimeValeurponderee(job, p);
  auto reds = Traces(Page(), clRed);
  ASSERT_EQ(reds.size(), 2u);
  EXPECT_EQ(reds[1].points.at(1).x, 2539);
  EXPECT_EQ(reds[1].points.at(1 + 1000).y, 2776 - Round(12 * 472 / 15.0));
  EXPECT_TRUE(TextAt(Page(), "Pmax : 116 dBA at T 0.977"));
  // A weighted peak of 0 prints the level 0 here (the frame writes 94).
  Etat.VoiePondereeAcoustique[1000] = 0;
  ImprimeValeurponderee(job, p);
  const std::string zero = "Acoustique weighted : 0 dBa à ";
  EXPECT_EQ(Lines().at(1).second.substr(0, zero.size()), zero);

  // Levels in kPa: no acoustic line and no weighted acoustic box.
  Etat.CoefAcoustique = 71;
  ImprimeValeurponderee(job, p);
  EXPECT_EQ(Traces(Page(), clRed).size(), 1u);
  for (const auto& l : Lines()) EXPECT_NE(l.first, 1535) << l.second;
}

TEST_F(Report, DerivedAmplitudeFloors) {
  // Acceleration floor 0.05 m/s2: Round(50 mm/s2 / 0.0254) = 1969 counts;
  // displacement floor Round(10 / 0.0254) = 394 counts; the raw side keeps
  // the velocity floor.
  Etat.AccelerationRadiale[1000] = 1000;
  ImprimeAcceleration(job, p);
  EXPECT_EQ(Traces(Page(), clBlue).at(1).points.at(1 + 1000).y, 2953 - Round(1000 * 650 / 1969.0));
  Etat.DeplacementRadial[1000] = 197;
  Etat.VoieRadiale[1000] = 10;
  ImprimeDeplacement(job, p);
  EXPECT_EQ(Traces(Page(), clBlue).at(1).points.at(1 + 1000).y, 2953 - Round(197 * 650 / 394.0));
  EXPECT_EQ(Traces(Page(), clBlue).at(0).points.at(1 + 1000).y, 2953 - Round(10 * 650 / 20.0));
}

// The two columns of the derived reports: one scale over all six channels
// where the kind shares it, otherwise the recorded channels at 0.5 mm/s (20
// counts) left and the derived ones at their own floor right.
TEST_F(Report, TwoColumnScales) {
  struct Case {
    const char* name;
    void (*print)(PrintJob&, TextesPanneau&);
    TableauSignalsismique* derived;  // the radial one
    int32_t recordedPeak, derivedPeak;
    double left, right;  // counts at full scale
  };
  auto& e = Etat;
  const Case cases[] = {
      {"filtered, recorded larger", Imprimesignalfiltre, &e.VoieFiltreeRadiale, 800, 400, 800, 800},
      {"filtered, derived larger", Imprimesignalfiltre, &e.VoieFiltreeRadiale, 400, 800, 800, 800},
      {"simulated, recorded larger", ImprimesignalSimule, &e.VoieSimuleeRadiale, 800, 400, 800, 800},
      {"simulated, derived larger", ImprimesignalSimule, &e.VoieSimuleeRadiale, 400, 800, 800, 800},
      {"acceleration", ImprimeAcceleration, &e.AccelerationRadiale, 800, 400, 800, 1969},
      {"acceleration, under both floors", ImprimeAcceleration, &e.AccelerationRadiale, 10, 400, 20, 1969},
      {"displacement", ImprimeDeplacement, &e.DeplacementRadial, 800, 400, 800, 400},
      {"displacement, derived larger", ImprimeDeplacement, &e.DeplacementRadial, 400, 800, 400, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    job = RecordingJob{};
    Etat.VoieRadiale[1000] = c.recordedPeak;
    (*c.derived)[2000] = c.derivedPeak;
    c.print(job, p);
    ASSERT_EQ(job.ended, 1);
    // First row at 12.5 cm (2953): the recorded radial trace left, its derived trace right.
    const auto blues = Traces(Page(), clBlue);
    ASSERT_EQ(blues.size(), 4u);
    EXPECT_EQ(blues[0].points.at(1 + 1000).y, 2953 - Round(c.recordedPeak * 650 / c.left));
    EXPECT_EQ(blues[1].points.at(1 + 2000).y, 2953 - Round(c.derivedPeak * 650 / c.right));
  }
}

// Equipment 106 records accelerations: every report that shows its ground
// channels or what is derived from them in mm/s says mg instead, with the mg
// value; nothing of it is printed under a velocity unit.
TEST_F(Report, Equipment106PrintsMgOnEveryVelocityPage) {
  struct Case {
    const char* name;
    void (*print)(PrintJob&, TextesPanneau&);
    TableauSignalsismique* derivedRadial;
    std::string line;  // the derived radial channel's report line, without its frequency
  };
  auto& e = Etat;
  const Case cases[] = {
      {"raw", ImprimeSignal, nullptr, ""},
      {"weighted", ImprimeValeurponderee, &e.VoiePondereeRadiale, "Radial weighted : 50.0 mg à "},
      {"filtered", Imprimesignalfiltre, &e.VoieFiltreeRadiale, "Radial filtered : 50.0 mg at "},
      {"simulated", ImprimesignalSimule, &e.VoieSimuleeRadiale, "Radial Simulated Velocity : 50.0 mg at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Etat.NumeroAppareil = 106;
    Etat.VoieRadiale[1000] = 400;
    if (c.derivedRadial) (*c.derivedRadial)[1000] = 500;
    c.print(job, p);
    bool peak = false, line = c.line.empty();
    for (const auto& t : Page().Texts()) {
      EXPECT_EQ(t.text.find("mm/s"), std::string::npos) << t.text;
      if (t.text == "Amax : 40.0 mg à T 0.977") peak = true;
      if (!c.line.empty() && t.text.rfind(c.line, 0) == 0) line = true;
    }
    EXPECT_TRUE(peak);
    EXPECT_TRUE(line) << c.line;
  }
}
