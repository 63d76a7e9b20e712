// The raw-signal view of a 32768-sample record (four traces, every sample
// joined) drawn into a 732 x 594 image through the canvas, against four bare
// QPainter::drawPolyline calls over the very same points. At the end of the run
// it prints the ratio of the two (best of three interleaved rounds).
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "canvas/QPainterCanvas.h"
#include "canvas/RecordingCanvas.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "views/DessineSignal.h"

namespace {

constexpr int kW = 732, kH = 594;

// A blast-like record: decaying oscillations over noise, 32768 samples at 1024 Hz.
void FillRecord() {
  gvx::ReinitialiseEtat();
  gvx::Etat.NombreEchantillons = 32768;
  gvx::Etat.FrequenceEchantillonnage = 1024;
  gvx::Etat.TailleFFT = 32768;
  gvx::Etat.CoefVitesse = 0.0625;
  gvx::Etat.CoefAcoustique = 1.0;
  gvx::Etat.NumeroAppareil = 5;
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0.0, 3.0);
  gvx::TableauSignalsismique* voies[] = {&gvx::Etat.VoieAcoustique, &gvx::Etat.VoieRadiale,
                                         &gvx::Etat.VoieTransverse, &gvx::Etat.VoieVerticale};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 32768; ++i) {
      const double t = i / 1024.0;
      const double burst = t > 2 ? 400 * std::exp(-(t - 2) * 1.5) * std::sin(2 * M_PI * (8 + 5 * c) * t) : 0;
      (*voies[c])[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(burst + noise(gen)));
    }
}

gvx::TextesPanneau Panel() {
  gvx::TextesPanneau p;
  p.EdtTmin = "0.000";
  p.EdtTmax = "32.000";
  return p;
}

// The four traces exactly as the view draws them, with their colours.
struct Trace {
  QPolygon points;
  QColor colour;
};
std::vector<Trace> TracesOfTheView() {
  gvx::RecordingCanvas rec(kW, kH);
  gvx::TextesPanneau p = Panel();
  gvx::DessineSignal(rec, p);
  std::vector<Trace> out;
  for (const auto& pl : rec.Polylines()) {
    if (pl.points.size() < 1000) continue;
    Trace t;
    for (const auto& pt : pl.points) t.points.append(QPoint(pt.x, pt.y));
    t.colour = QColor(pl.pen.R, pl.pen.G, pl.pen.B);
    out.push_back(std::move(t));
  }
  return out;
}

void BM_RawViewThroughCanvas(benchmark::State& state) {
  QImage image(kW, kH, QImage::Format_RGB32);
  gvx::TextesPanneau p = Panel();
  for (auto _ : state) {
    QPainter painter(&image);
    gvx::QPainterCanvas canvas(painter);
    gvx::DessineSignal(canvas, p);
    canvas.Flush();
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_BarePolylines(benchmark::State& state) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::vector<Trace> traces = TracesOfTheView();
  if (traces.size() != 4) {
    state.SkipWithError("the view did not give four traces");
    return;
  }
  for (auto _ : state) {
    QPainter painter(&image);
    for (const Trace& t : traces) {
      QPen pen(t.colour);
      pen.setWidth(1);
      pen.setCapStyle(Qt::SquareCap);
      painter.setPen(pen);
      painter.drawPolyline(t.points);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  char name[] = "draw_bench";
  char* qargv[] = {name, nullptr};
  QGuiApplication app(qargc, qargv);  // fonts for the labels
  gvx::SetDecimalSeparator('.');
  FillRecord();

  // Three interleaved rounds, so that a busy spell of the machine hits both
  // sides alike; each side keeps its best round.
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    benchmark::RegisterBenchmark("RawViewThroughCanvas", BM_RawViewThroughCanvas)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePolylines", BM_BarePolylines)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::string text = "\nRaw view through the canvas / four bare drawPolyline calls, best round of each: ";
  text += RatioLine(reporter.real.Of("RawViewThroughCanvas"), reporter.real.Of("BarePolylines"), "ms", 1.3);
  std::fputs(text.c_str(), stdout);
  return 0;
}
