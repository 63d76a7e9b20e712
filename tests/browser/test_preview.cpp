#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "browser/Preview.h"
#include "canvas/RecordingCanvas.h"
#include "common/Round.h"
#include "records/PeakScan.h"

using namespace gvx;
using Pt = RecordingCanvas::Point;

namespace gvx {
inline void PrintTo(const PointPixel& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace gvx

namespace {

std::unique_ptr<ApercuEnregistrement> Apercu(int32_t n) {
  auto a = std::make_unique<ApercuEnregistrement>();
  a->NombreEchantillonsApercu = n;
  a->TailleApercu = 4096;
  return a;
}

// The trace of each band: the polylines drawn in a colour other than black.
std::vector<RecordingCanvas::Polyline> Traces(const RecordingCanvas& c) {
  std::vector<RecordingCanvas::Polyline> r;
  for (const auto& p : c.Polylines())
    if (!(p.pen == clBlack) && !(p.pen == clWhite)) r.push_back(p);
  return r;
}

}  // namespace

TEST(PreviewPeak, IgnoresTheFirstAndLast100Samples) {
  auto a = Apercu(0);
  auto& v = a->ApercuRadiale;
  v[0] = 9000;
  v[99] = 9000;
  v[100] = -40;
  v[150] = 35;
  v[200] = 50;  // index N - 101 for N = 301
  v[201] = 9000;
  EXPECT_EQ(LargestMagnitude(v, 200), 0);
  EXPECT_EQ(LargestMagnitude(v, 201), 40);  // index 100 only
  EXPECT_EQ(LargestMagnitude(v, 300), 40);
  EXPECT_EQ(LargestMagnitude(v, 301), 50);
  v[150] = INT32_MIN;
  EXPECT_EQ(LargestMagnitude(v, 301), INT32_MAX);  // saturates
}

// H = 200, W = 682: base lines, their ends, the labels and their colours.
TEST(PreviewStrip, LayoutAtDesignSize) {
  RecordingCanvas c(682, 200);
  auto a = Apercu(4);
  preview::InitialisationCanvas(c);
  preview::AfficheSignal(c, *a);

  const auto rects = c.Rects();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].x1, 0);
  EXPECT_EQ(rects[0].y1, 0);
  EXPECT_EQ(rects[0].x2, 682);
  EXPECT_EQ(rects[0].y2, 200);
  EXPECT_EQ(rects[0].brush, clWhite);

  std::vector<std::pair<Pt, Pt>> bases;
  for (const auto& l : c.Lines())
    if (l.pen == clBlack) bases.push_back({l.from, l.to});
  const std::vector<std::pair<Pt, Pt>> attendues = {
      {{30, 25}, {692, 25}}, {{30, 75}, {692, 75}}, {{30, 125}, {692, 125}}, {{30, 175}, {692, 175}}};
  EXPECT_EQ(bases, attendues);

  const auto textes = c.Texts();
  ASSERT_EQ(textes.size(), 4u);
  const std::vector<std::tuple<int, int, std::string, Couleur>> etiquettes = {
      {5, 20, "Acc", clRed}, {5, 70, "Rad", clBlue}, {5, 120, "Tran", clBlue}, {5, 170, "Vert", clGreen}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(textes[i].x, std::get<0>(etiquettes[i]));
    EXPECT_EQ(textes[i].y, std::get<1>(etiquettes[i]));
    EXPECT_EQ(textes[i].text, std::get<2>(etiquettes[i]));
    EXPECT_EQ(textes[i].colour, std::get<3>(etiquettes[i]));
    EXPECT_EQ(textes[i].background, clWhite);
  }
  EXPECT_EQ(c.FontColor(), clBlack);

  // Each trace starts at the base line's left end and its last sample reaches x = 692.
  const auto traces = Traces(c);
  ASSERT_EQ(traces.size(), 4u);
  const Couleur couleurs[] = {clRed, clBlue, clBlue, clGreen};
  for (size_t b = 0; b < 4; ++b) {
    EXPECT_EQ(traces[b].pen, couleurs[b]);
    ASSERT_EQ(traces[b].points.size(), 5u);
    EXPECT_EQ(traces[b].points.front(), (Pt{30, static_cast<int>(25 + 50 * b)}));
    EXPECT_EQ(traces[b].points.back().x, 692);
  }
}

// Below 201 samples both peaks are 0: scales 15 (acoustic) and 30 (velocity).
TEST(PreviewStrip, MinimumScalesOfAShortRecord) {
  RecordingCanvas c(682, 200);
  auto a = Apercu(150);
  a->ApercuAcoustique[1] = 15;   // full scale: 23 pixels above the base line
  a->ApercuRadiale[1] = -30;     // 23 pixels below
  a->ApercuVerticale[1] = 15;    // half scale: Round(11.5) = 12
  preview::AfficheSignal(c, *a);
  const auto traces = Traces(c);
  ASSERT_EQ(traces.size(), 4u);
  EXPECT_EQ(traces[0].points[2].y, 25 - 23);
  EXPECT_EQ(traces[1].points[2].y, 75 + 23);
  EXPECT_EQ(traces[3].points[2].y, 175 - 12);
}

// Peaks of 20, 50 and 40 counts: every velocity band at scale 50; a larger
// acoustic peak sets its own scale.
TEST(PreviewStrip, SharedVelocityScale) {
  RecordingCanvas c(682, 200);
  auto a = Apercu(400);
  a->ApercuAcoustique[200] = 100;
  a->ApercuRadiale[200] = 20;
  a->ApercuTransverse[200] = 50;
  a->ApercuVerticale[200] = -40;
  a->ApercuRadiale[10] = 500;  // outside the peak's span: drawn unclipped
  preview::AfficheSignal(c, *a);
  const auto traces = Traces(c);
  ASSERT_EQ(traces.size(), 4u);
  EXPECT_EQ(traces[0].points[201].y, 25 - 23);
  EXPECT_EQ(traces[1].points[201].y, 75 - Round(20 * 23.0 / 50));
  EXPECT_EQ(traces[2].points[201].y, 125 - 23);
  EXPECT_EQ(traces[3].points[201].y, 175 + Round(40 * 23.0 / 50));
  EXPECT_EQ(traces[1].points[11].y, 75 - 230);
  EXPECT_EQ(traces[1].points[201].x, 30 + Round(200 * 662.0 / 399));
}

// N = 1: one segment from the base line's left end; N = 0: base lines and labels only.
TEST(PreviewStrip, OneSampleAndNone) {
  {
    RecordingCanvas c(682, 200);
    auto a = Apercu(1);
    a->ApercuAcoustique[0] = 15;
    a->ApercuVerticale[0] = -30;
    preview::AfficheSignal(c, *a);
    const auto traces = Traces(c);
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].points, (std::vector<Pt>{{30, 25}, {30, 2}}));
    EXPECT_EQ(traces[1].points, (std::vector<Pt>{{30, 75}, {30, 75}}));
    EXPECT_EQ(traces[3].points, (std::vector<Pt>{{30, 175}, {30, 198}}));
  }
  {
    RecordingCanvas c(682, 200);
    auto a = Apercu(0);
    preview::AfficheSignal(c, *a);
    for (const auto& t : Traces(c)) EXPECT_LE(t.points.size(), 1u);
    EXPECT_EQ(c.Texts().size(), 4u);
  }
}

// A scale of 0 counts as 1; other sizes lay the bands out from H and W.
TEST(PreviewStrip, ZeroScaleAndOtherSizes) {
  RecordingCanvas c(300, 100);
  TableauSignalsismique v{};
  v[1] = 3;
  preview::DessineVoieAffichee(c, v, 3, clRed, 30, 13, 280, 11, 0);
  const auto traces = Traces(c);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0].points, (std::vector<Pt>{{30, 13}, {30, 13}, {170, 13 - 33}, {310, 13}}));
  EXPECT_EQ(c.FontSize(), 8);
}
