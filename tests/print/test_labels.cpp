// The printed labels stay inside their column and the frame: moved inward
// from their places only as far as needed, measured as the page measures them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/ImpressionSignal.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

TEST(LabelColumns, LabelMovedInwardOnlyAsFarAsNeeded) {
  // The frame from dot 236 to 4724, clear of its 6-dot line; the halves cut at 10.5 cm (2480).
  EXPECT_EQ(FrameColumn(kPage600).left, 242);
  EXPECT_EQ(FrameColumn(kPage600).right, 4718);
  EXPECT_EQ(ColumnBetween(kPage600, 1, 10.5).right, 2474);
  EXPECT_EQ(ColumnBetween(kPage600, 10.5, 20).left, 2486);
  struct Case {
    int32_t x, width, expected;
  };
  const LabelColumn c{242, 2474};
  const Case cases[] = {
      {1000, 300, 1000},   // inside: stays
      {242, 300, 242},     // touching the left edge
      {2174, 300, 2174},   // touching the right edge
      {2374, 137, 2337},   // overhangs the right edge: ends on it
      {-230, 700, 242},    // starts before the frame
      {1000, 5000, 242},   // wider than the column: from its left edge
      {1000, 0, 1000},     // not measured
  };
  for (const Case& k : cases) EXPECT_EQ(InsideColumn(k.x, k.width, c), k.expected) << k.x << " " << k.width;
}

#ifdef GVX_HAVE_PRINT_QT
#include <QBuffer>
#include <QFontMetrics>
#include <QPdfWriter>

#include "canvas/QPainterCanvas.h"
#include "common/Round.h"
#include "print/ChartReports.h"
#include "print/SignalReports.h"
#include "QtPrintSupport.h"

namespace {

// The device gvx report prints on, at 600 dpi: texts measured on it are
// measured as the page measures them.
// Kept to the end of the run: no Qt object is destroyed among the statics at exit.
QPdfWriter& Pdf600() {
  static QPdfWriter* const pdf = [] {
    auto* w = new QPdfWriter(new QBuffer);
    w->setResolution(600);
    return w;
  }();
  return *pdf;
}

int32_t Height(const std::string& font, int32_t points) {
  QFont f(QString::fromStdString(font));
  f.setPointSizeF(points);
  f.setStyleHint(QFont::SansSerif);
  return QFontMetrics(f, &Pdf600()).height();
}

enum class Shape { Full, Halves, Chart };

struct Report {
  const char* name;
  void (*print)(PrintJob&, TextesPanneau&);
  Shape shape;
  int32_t length;  // length of its time axes, dots
  int32_t cut;     // where a chart's column ends and its traces' begin (the start labels' place)
};

const Report kReports[] = {
    {"raw", ImprimeSignal, Shape::Full, 4134, 0},
    {"weighted", ImprimeValeurponderee, Shape::Halves, 2126, 0},
    {"filtered", Imprimesignalfiltre, Shape::Halves, 2126, 0},
    {"acceleration", ImprimeAcceleration, Shape::Halves, 2126, 0},
    {"displacement", ImprimeDeplacement, Shape::Halves, 2126, 0},
    {"simulated", ImprimesignalSimule, Shape::Halves, 2126, 0},
    {"velocity-frequency", ImprimeSignalCourbe, Shape::Chart, 3012, 1654 - 47},
    {"spectrum", ImprimeSignalavecFFT, Shape::Chart, 3248, 1417 - 47},
};

constexpr LabelColumn kFrame{242, 4718}, kLeft{242, 2474}, kRight{2486, 4718};
constexpr int32_t kTop = 236 + 6, kBottom = 6614 - 6, kSeparator = 2173;  // 9.2 cm

class PrintedLabels : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    EnsureApplication();
    job.page.Measure = MeasureOn(Pdf600());
    // 16 s at 1024 Hz: the end labels read "16.0 s".
    Etat.NombreEchantillons = 16384;
    Etat.TailleFFT = 16384;
    Etat.PasFrequence = 1024.0 / 16384;
    p.EdtTmax = "16";
    // A spectrum peak at 100 Hz: its label at the panel's right end.
    for (auto* dft : {&Etat.DFTAcoustique, &Etat.DFTRadiale, &Etat.DFTTransverse, &Etat.DFTVerticale})
      (*dft)[1600] = {1, 0};
  }

  // Every channel a report may print, recorded and derived.
  std::vector<TableauSignalsismique*> Channels() {
    auto& e = Etat;
    return {&e.VoieAcoustique, &e.VoieRadiale, &e.VoieTransverse, &e.VoieVerticale,
            &e.VoiePondereeAcoustique, &e.VoiePondereeRadiale, &e.VoiePondereeTransverse,
            &e.VoiePondereeVerticale, &e.VoieFiltreeRadiale, &e.VoieFiltreeTransverse, &e.VoieFiltreeVerticale,
            &e.AccelerationRadiale, &e.AccelerationTransverse, &e.AccelerationVerticale, &e.DeplacementRadial,
            &e.DeplacementTransverse, &e.DeplacementVertical, &e.VoieSimuleeRadiale, &e.VoieSimuleeTransverse,
            &e.VoieSimuleeVerticale};
  }

  // Each text with the column it belongs to: a trace's texts follow its time
  // axis; texts before the first axis are the headings (above the lower
  // separator, in the frame) or a chart's labels (in the chart's column).
  struct Placed {
    RecordingCanvas::Call text;
    LabelColumn column;
  };
  std::vector<Placed> Texts(const Report& r) const {
    std::vector<Placed> out;
    const auto& calls = Page().Calls();
    bool trace = false;
    LabelColumn current{};
    for (size_t k = 0; k < calls.size(); ++k) {
      const auto& a = calls[k];
      if (a.op == RecordingCanvas::Op::MoveTo && k + 1 < calls.size()) {
        const auto& b = calls[k + 1];
        if (b.op == RecordingCanvas::Op::LineTo && b.pen == clBlack && b.y1 == a.y1 && b.x1 - a.x1 == r.length) {
          trace = true;
          current = r.shape == Shape::Full    ? kFrame
                    : r.shape == Shape::Chart ? LabelColumn{r.cut, kFrame.right}
                    : a.x1 < 2480             ? kLeft
                                              : kRight;
        }
      }
      if (a.op != RecordingCanvas::Op::TextOut) continue;
      LabelColumn c = current;
      // The velocity-frequency title heads the whole row, above the chart's square (9.75 cm).
      if (!trace)
        c = r.shape == Shape::Chart && a.y1 >= kSeparator + 47 ? LabelColumn{kFrame.left, r.cut - 6} : kFrame;
      out.push_back({a, c});
    }
    return out;
  }

  int32_t Width(const RecordingCanvas::Call& t) const { return job.page.Measure(t.fontName, t.fontSize, t.text); }
};

}  // namespace

// Peaks at both ends of every trace, above and below it: every label's box
// lies in its column and inside the frame, on every report.
TEST_F(PrintedLabels, EveryLabelInsideItsColumnAndTheFrame) {
  struct Peaks {
    const char* name;
    int32_t index, value;
  };
  // The first and last samples the peak measure reads, so the peaks set the scales.
  const Peaks peaks[] = {{"start, above", 100, 900}, {"end, below", 16283, -900}, {"middle", 8000, 900}};
  for (const Report& r : kReports) {
    for (const Peaks& peak : peaks) {
      SCOPED_TRACE(std::string(r.name) + ", peak at the " + peak.name);
      for (auto* v : Channels()) {
        v->fill(0);
        (*v)[static_cast<size_t>(peak.index)] = peak.value;
      }
      job = RecordingJob{};
      job.page.Measure = MeasureOn(Pdf600());
      r.print(job, p);
      ASSERT_EQ(job.ended, 1);
      size_t labels = 0;
      struct Box {
        int32_t x1, y1, x2, y2;
        std::string text;
      };
      std::vector<Box> boxes;
      for (const auto& [t, c] : Texts(r)) {
        if (t.text.empty()) continue;
        const int32_t l = Width(t), h = Height(t.fontName, t.fontSize);
        ASSERT_GT(l, 0) << t.text;
        EXPECT_GE(t.x1, c.left) << t.text;
        EXPECT_LE(t.x1 + l, c.right) << t.text;
        EXPECT_GE(t.y1, kTop) << t.text;
        EXPECT_LE(t.y1 + h, kBottom) << t.text;
        labels += t.text.find(" s") != std::string::npos || t.text.find("max : ") != std::string::npos;
        boxes.push_back({t.x1, t.y1, t.x1 + l, t.y1 + h, t.text});
      }
      // No two texts run together.
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          const Box &a = boxes[i], &b = boxes[j];
          EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2) << a.text << " | " << b.text;
        }
      EXPECT_GE(labels, 3u);
    }
  }
}

// On a two-column page the labels keep their places where they fit, and the
// others end or start on their column's edge: "16.0 s" and "0.0 s" no longer
// run together, and nothing crosses the frame.
TEST_F(PrintedLabels, TwoColumnsMovedOnlyAsFarAsNeeded) {
  Etat.VoieRadiale[100] = 900;           // left box, peak under 2 cm from the frame's line
  Etat.VoieFiltreeRadiale[16283] = 900;  // right box, peak at its end
  Imprimesignalfiltre(job, p);
  const RecordingCanvas::Call* start[2] = {};
  const RecordingCanvas::Call* endLeft = nullptr;
  const RecordingCanvas::Call* endRight = nullptr;
  const RecordingCanvas::Call* peakLeft = nullptr;
  const RecordingCanvas::Call* peakRight = nullptr;
  const auto texts = Texts(kReports[2]);
  for (const auto& [t, c] : texts) {
    if (t.y1 != 2953 - 94 && t.text.rfind("Vmax", 0) != 0) continue;  // the first row
    const bool left = c.left == kLeft.left;
    if (t.text == "0.0 s") start[left ? 0 : 1] = &t;
    if (t.text == "16.0 s") (left ? endLeft : endRight) = &t;
    if (t.text.rfind("Vmax : 22.9", 0) == 0) (left ? peakLeft : peakRight) = &t;
  }
  ASSERT_TRUE(start[0] && start[1] && endLeft && endRight && peakLeft && peakRight);
  EXPECT_EQ(start[0]->x1, 295 - 47);   // where the layout puts them
  EXPECT_EQ(start[1]->x1, 2539 - 47);
  EXPECT_EQ(endLeft->x1 + Width(*endLeft), kLeft.right);  // moved in up to the cut
  EXPECT_EQ(endRight->x1 + Width(*endRight), kRight.right);  // and up to the frame
  EXPECT_LT(endLeft->x1 + Width(*endLeft), start[1]->x1);
  EXPECT_EQ(peakLeft->x1, kLeft.left);
  EXPECT_EQ(peakRight->x1 + Width(*peakRight), kRight.right);
  EXPECT_EQ(peakLeft->y1, 2953 - 650 - 118);  // heights as they were
  EXPECT_EQ(peakRight->y1, 2953 - 650 - 118);
}

#endif
