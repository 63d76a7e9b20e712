// Two-column layouts of the derived-signal views, their scales and floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <iterator>
#include <vector>

#include "common/Errors.h"
#include "views/DerivedViews.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {
using Vue = void (*)(Canvas&, TextesPanneau&);
// Adds nothing to ViewTest; the tests use its canvas, the panel texts p, the global Etat and
// helpers such as Traces, BaseLines and TextAt.
class DerivedViews : public ViewTest {};

// x of sample 1024 in a 346-pixel trace of 4096 samples: Round(86.5) = 86.
constexpr int32_t kLeft1024 = 10 + 86, kRight1024 = 376 + 86;
}  // namespace

TEST_F(DerivedViews, ThreeRowLayoutsAtDesignSize) {
  const Vue vues[] = {Affichesignalfiltre, AfficheAcceleration, AfficheDeplacement, AffichesignalSimule};
  for (Vue vue : vues) {
    canvas.Clear();
    vue(canvas, p);
    EXPECT_EQ(BaseLines(346),
              (std::vector<Pt>{{10, 99}, {376, 99}, {10, 297}, {376, 297}, {10, 495}, {376, 495}}));
    EXPECT_EQ(Traces(clBlue).size(), 4u);
    EXPECT_EQ(Traces(clGreen).size(), 2u);
    EXPECT_TRUE(Traces(clRed).empty());
  }
}

TEST_F(DerivedViews, ScalesAndFloors) {
  // CoefVitesse 0.1: 0.5 mm/s is 20 counts, 10 microns 394, 50 mm/s2 1969.
  struct Case {
    const char* name;
    Vue vue;
    TableauSignalsismique* derived;
    int32_t recorded, derivedValue;
    // For example, in the first case the derived 1000 sets the scale: the recorded 500 rises
    // Round(500 * 79 / 1000) = Round(39.5) = 40 pixels, and the derived 1000 reaches 99 - 79 = 20.
    int32_t leftY, rightY;  // y of sample 1024 in the radial row (base line 99, 79 pixels full scale)
    const char* rightLabel;
  };
  // Floors apply only when the channels stay below them: in the quiet acceleration case the
  // recorded 10 uses the 20-count floor (10 * 79 / 20 = 39.5, so y 59). In the last case the
  // recorded 4000 and the derived 2000 each fill their own full scale.
  const Case cases[] = {
      {"filtered larger than the record sets both scales", Affichesignalfiltre, &Etat.VoieFiltreeRadiale, 500, 1000,
       99 - 40, 20, "Vmax : 25.4 mm/s at T 1.000"},
      {"simulated larger than the record sets both scales", AffichesignalSimule, &Etat.VoieSimuleeRadiale, 500, 1000,
       99 - 40, 20, "Vmax : 25.4 mm/s at T 1.000"},
      {"quiet displacement: floors of 0.5 mm/s and 10 microns", AfficheDeplacement, &Etat.DeplacementRadial, 20, 394,
       20, 20, "Dmax : 10 microns at T 1.000"},
      {"quiet acceleration: floors of 0.5 mm/s and 50 mm/s2", AfficheAcceleration, &Etat.AccelerationRadiale, 10,
       1969, 99 - 40, 20, "Amax : 50 mm/s2 at T 1.000"},
      {"acceleration scale of its own", AfficheAcceleration, &Etat.AccelerationRadiale, 4000, 2000, 20, 20,
       "Amax : 51 mm/s2 at T 1.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the state and rerunning SetUp stops the previous case's sample at 1024 from
    // leaking into this one.
    ReinitialiseEtat();
    SetUp();
    canvas.Clear();
    Etat.VoieRadiale[1024] = c.recorded;
    (*c.derived)[1024] = c.derivedValue;
    c.vue(canvas, p);
    const auto blue = Traces(clBlue);
    ASSERT_EQ(blue.size(), 4u);
    // Index 1025 is sample 1024, because every polyline starts with one extra point before sample
    // 0.
    EXPECT_EQ(blue[0].points[1025], (Pt{kLeft1024, c.leftY}));
    EXPECT_EQ(blue[1].points[1025], (Pt{kRight1024, c.rightY}));
    const auto label = TextAt(c.rightLabel);
    ASSERT_TRUE(label);
    // The peak label starts 30 pixels left of the peak's x.
    EXPECT_EQ(label->x, kRight1024 - 30);
  }
}

TEST_F(DerivedViews, WeightedView) {
  Etat.VoieAcoustique[2048] = 200;
  Etat.VoiePondereeAcoustique[2048] = 20;
  Etat.VoiePondereeVerticale[1024] = 1000;  // sets the one ground scale
  Etat.VoieVerticale[1024] = 500;
  AfficheValeurponderee(canvas, p);
  EXPECT_EQ(BaseLines(346), (std::vector<Pt>{{10, 74}, {376, 74}, {10, 222}, {376, 222}, {10, 370}, {376, 370},
                                             {10, 518}, {376, 518}}));
  EXPECT_TRUE(TextAt("Pmax : 140 dB at T 2.000"));
  EXPECT_TRUE(TextAt("Pmax : 120 dBA at T 2.000"));
  const auto green = Traces(clGreen);
  ASSERT_EQ(green.size(), 2u);
  EXPECT_EQ(green[0].points[1025], (Pt{kLeft1024, 518 - 27}));
  EXPECT_EQ(green[1].points[1025], (Pt{kRight1024, 518 - 54}));

  // Another acoustic factor: the recorded acoustic trace alone, in kPa; the right top stays empty.
  canvas.Clear();
  // With this acoustic factor, pressure is shown in kPa: a single red trace, seven base lines and
  // one Pmax label.
  Etat.CoefAcoustique = 71;
  AfficheValeurponderee(canvas, p);
  EXPECT_EQ(BaseLines(346).size(), 7u);
  EXPECT_EQ(BaseLines(346)[0], (Pt{10, 74}));
  EXPECT_EQ(BaseLines(346)[1], (Pt{10, 222}));
  EXPECT_EQ(Traces(clRed).size(), 1u);
  EXPECT_TRUE(TextAt("Pmax : 14.20 kPa at T 2.000"));
  EXPECT_TRUE(canvas.TextsStartingWith("Pmax").size() == 1);
}

TEST_F(DerivedViews, VelocityFactorOfZero) {
  // A velocity factor of 0 makes every view throw before any blue trace is drawn, the weighted
  // view included.
  Etat.CoefVitesse = 0;
  const Vue vues[] = {Affichesignalfiltre, AfficheAcceleration, AfficheDeplacement, AffichesignalSimule,
                      AfficheValeurponderee};
  for (Vue vue : vues) {
    canvas.Clear();
    EXPECT_THROW(vue(canvas, p), Error);
    EXPECT_TRUE(Traces(clBlue).empty());
  }
}

// Each row's right-hand trace is its own derived channel: a sample in one of
// them moves that trace alone.
TEST_F(DerivedViews, EachRowDrawsItsOwnDerivedChannel) {
  struct Case {
    Vue vue;
    // Derived channels in row order: radial, transverse, vertical.
    TableauSignalsismique* derived[3];
  };
  const Case cases[] = {
      {Affichesignalfiltre, {&Etat.VoieFiltreeRadiale, &Etat.VoieFiltreeTransverse, &Etat.VoieFiltreeVerticale}},
      {AfficheAcceleration,
       {&Etat.AccelerationRadiale, &Etat.AccelerationTransverse, &Etat.AccelerationVerticale}},
      {AfficheDeplacement, {&Etat.DeplacementRadial, &Etat.DeplacementTransverse, &Etat.DeplacementVertical}},
      {AffichesignalSimule, {&Etat.VoieSimuleeRadiale, &Etat.VoieSimuleeTransverse, &Etat.VoieSimuleeVerticale}},
  };
  // Base-line y of the radial, transverse and vertical rows.
  const int32_t rows[] = {99, 297, 495};
  for (size_t k = 0; k < std::size(cases); ++k)
    for (int32_t row = 0; row < 3; ++row) {
      SCOPED_TRACE("view " + std::to_string(k) + " row " + std::to_string(row));
      TableauSignalsismique& derived = *cases[k].derived[row];
      derived[1024] = 1000;
      canvas.Clear();
      cases[k].vue(canvas, p);
      // Clearing the sample after drawing leaves exactly one nonzero derived sample in each later
      // iteration.
      derived[1024] = 0;
      // A trace whose points all share its first y is flat and is not counted.
      std::vector<Pt> moved;  // where each trace that leaves its base line starts
      for (Couleur c : {clBlue, clGreen})
        for (const auto& t : Traces(c))
          if (std::any_of(t.points.begin(), t.points.end(), [&](Pt q) { return q.y != t.points.front().y; }))
            moved.push_back(t.points.front());
      // Exactly one trace moves: the right-hand one, starting at x 376 on this row's base line.
      EXPECT_EQ(moved, (std::vector<Pt>{{376, rows[row]}}));
    }
}
