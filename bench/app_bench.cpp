// From the hand-over of a record's path to the raw view's picture ready in the
// analysis window, for a 32768-sample record, against its anchor measured side
// by side: the analysis reader plus the raw view drawn on a bare QImage canvas.
// At the end of the run it prints the ratio of the two (best of three
// interleaved rounds); the target is 1.3 at most.
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/TFAnalyseGeovex.h"
#include "canvas/QPainterCanvas.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "records/RecordReaders.h"
#include "views/AfficheInfos.h"
#include "views/DessineSignal.h"

namespace {

std::string gEnregistrement;
gvx::TFAnalyseGeovex* gFenetre = nullptr;

void BM_WindowLoad(benchmark::State& state) {
  for (auto _ : state) {
    gFenetre->OuvreEnregistrement(gEnregistrement);
    benchmark::DoNotOptimize(gFenetre->PaintBoxSignal->Image().constBits());
  }
  if (gvx::Etat.NombreEchantillons != 32768) state.SkipWithError("the record did not load 32768 samples");
}

void BM_ReaderAndBareView(benchmark::State& state) {
  QImage image(732, 594, QImage::Format_RGB32);
  for (auto _ : state) {
    gvx::InitialisationFichier();
    gvx::Etat.CheminEnregistrement = gEnregistrement;
    gvx::LectureFichierSismique();
    gvx::TextesPanneau p;
    p.EdtTmin = "0.000";
    p.EdtTmax = "8.000";
    image.fill(Qt::white);
    QPainter painter(&image);
    gvx::QPainterCanvas canvas(painter);
    gvx::DessineSignal(canvas, p);
    canvas.Flush();
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  char name[] = "app_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  gvx::PrepareApplication(app);
  gvx::SetDecimalSeparator('.');

  const char* exemples = std::getenv("GVX_EXAMPLES");
  gEnregistrement = (std::filesystem::path(exemples ? exemples : GVX_EXAMPLES_DEFAULT) /
                     "tunnel_blast_accel_4096hz.gvx").string();
  gvx::TFAnalyseGeovex fenetre;
  fenetre.Interactions().Message = [](const std::string& m) { std::fprintf(stderr, "app_bench: %s\n", m.c_str()); };
  fenetre.show();
  gFenetre = &fenetre;
  if (fenetre.PaintBoxSignal->size() != QSize(732, 594)) {
    std::fprintf(stderr, "app_bench: the paint box is not at its design size\n");
    return 1;
  }

  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    benchmark::RegisterBenchmark("WindowLoad", BM_WindowLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReaderAndBareView", BM_ReaderAndBareView)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::string text = "\nPath handed over to raw view ready in the window / analysis reader + raw view on a bare "
                     "QImage, 32768 samples, best round of each: ";
  text += RatioLine(reporter.real.Of("WindowLoad"), reporter.real.Of("ReaderAndBareView"), "ms", 1.3);
  std::fputs(text.c_str(), stdout);
  return 0;
}
