// Spectrum plot and view on the recording canvas.
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "views/FFTView.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {
class SpectrumPanel : public ViewTest {
 protected:
  TableauTransformeeFourrier dft{};
  RecordingCanvas::Polyline Curve() {
    auto t = Traces(clRed);
    EXPECT_EQ(t.size(), 1u);
    return t.empty() ? RecordingCanvas::Polyline{} : t[0];
  }
};
}  // namespace

TEST_F(SpectrumPanel, PlotAtDesignSize) {
  dft[47] = {3, 4};   // modulus 5: the largest from 1 to 100 Hz
  dft[100] = {2, 0};  // 25 Hz
  dft[2] = {50, 0};   // below 1 Hz and above 100 Hz: not counted
  dft[401] = {50, 0};
  DessineAnalyseFFT(canvas, dft, clRed, 74);  // Hf = 108.5, h = 54, bottom line 128

  const auto lines = canvas.Lines();
  EXPECT_EQ(lines[0].from, (Pt{20, 128}));
  EXPECT_EQ(lines[0].to, (Pt{20, 20}));
  EXPECT_EQ(lines[1].to, (Pt{180, 128}));
  const std::vector<std::tuple<std::string, int, int>> labels = {
      {"0", 5, 133},   {"1", 5, 15},     {"0Hz", 15, 133},  {"25Hz", 55, 133},
      {"50Hz", 95, 133}, {"75Hz", 135, 133}, {"100Hz", 175, 133}, {"12 Hz", 39, 10}};
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), labels.size());
  for (size_t k = 0; k < labels.size(); ++k) {
    EXPECT_EQ(texts[k].text, std::get<0>(labels[k]));
    EXPECT_EQ((Pt{texts[k].x, texts[k].y}), (Pt{std::get<1>(labels[k]), std::get<2>(labels[k])})) << texts[k].text;
    EXPECT_EQ(texts[k].size, 5);
  }
  for (int x : {20, 60, 100, 140, 180}) {
    bool found = false;
    for (auto& s : lines) found |= s.from == Pt{x, 131} && s.to == Pt{x, 128};
    EXPECT_TRUE(found) << x;
  }

  // Bins 4 (1 Hz) to 400 (100 Hz); the largest reaches Round(108.5) = 108 pixels.
  const auto c = Curve();
  ASSERT_EQ(c.points.size(), 397u);
  EXPECT_EQ(c.points.front(), (Pt{20, 128}));
  EXPECT_EQ(c.points[47 - 4], (Pt{39, 20}));
  EXPECT_EQ(c.points[100 - 4], (Pt{60, 128 - 43}));
  EXPECT_EQ(c.points.back(), (Pt{180, 128}));
}

TEST_F(SpectrumPanel, PeakLabel) {
  struct Case {
    std::vector<std::pair<int, double>> bins;
    std::string label;  // empty: none
  };
  const Case cases[] = {
      {{{47, 5.0}}, "12 Hz"},
      {{{47, 5.0}, {80, 5.0}}, "12 Hz"},  // equal moduli: the lower frequency
      {{{47, 5.0}, {80, 6.0}}, "20 Hz"},
      {{{4, 1.0}}, "1 Hz"},
      {{{400, 1.0}}, "100 Hz"},
      {{}, ""},  // an all-zero band
      {{{3, 9.0}, {401, 9.0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    canvas.Clear();
    dft.fill({});
    for (auto [i, m] : c.bins) dft[static_cast<size_t>(i)] = {m, 0};
    DessineAnalyseFFT(canvas, dft, clRed, 74);
    const auto peak = canvas.TextsStartingWith("");
    const std::string last = peak.back().text;
    if (c.label.empty()) {
      EXPECT_EQ(last, "100Hz");
      EXPECT_EQ(Curve().points[1].y, 128);  // flat on the bottom line
    } else {
      EXPECT_EQ(last, c.label);
    }
  }
}

TEST_F(SpectrumPanel, ScreenKeepsTheWindowsFont) {
  dft[47] = {3, 4};
  DessineAnalyseFFT(canvas, dft, clRed, 74);
  const auto texts = canvas.Texts();
  ASSERT_FALSE(texts.empty());
  for (const auto& t : texts) EXPECT_EQ(t.fontName, kPoliceFenetre) << t.text;
}

TEST_F(SpectrumPanel, ViewRowsAndTraces) {
  Etat.VoieTransverse[2048] = 1000;
  DessineSignalavecFFT(canvas, p);
  EXPECT_EQ(BaseLines(532), (std::vector<Pt>{{200, 74}, {200, 222}, {200, 370}, {200, 518}}));
  const auto blue = Traces(clBlue);
  ASSERT_EQ(blue.size(), 4u);  // two curves and two traces
  EXPECT_EQ(blue[3].points[2049], (Pt{466, 370 - 54}));
  EXPECT_EQ(canvas.TextsStartingWith("0Hz").size(), 4u);
}

TEST_F(SpectrumPanel, NoFrequencyStep) {
  Etat.PasFrequence = 0;
  EXPECT_THROW(DessineAnalyseFFT(canvas, dft, clRed, 74), Error);
  Etat.PasFrequence = 1000;  // no bin from 1 to 100 Hz: axes alone
  canvas.Clear();
  DessineAnalyseFFT(canvas, dft, clRed, 74);
  EXPECT_TRUE(Traces(clRed).empty());
}
