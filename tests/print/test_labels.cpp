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
  struct Cas {
    int32_t x, largeur, attendu;
  };
  const LabelColumn c{242, 2474};
  const Cas cas[] = {
      {1000, 300, 1000},   // inside: stays
      {242, 300, 242},     // touching the left edge
      {2174, 300, 2174},   // touching the right edge
      {2374, 137, 2337},   // overhangs the right edge: ends on it
      {-230, 700, 242},    // starts before the frame
      {1000, 5000, 242},   // wider than the column: from its left edge
      {1000, 0, 1000},     // not measured
  };
  for (const Cas& k : cas) EXPECT_EQ(InsideColumn(k.x, k.largeur, c), k.attendu) << k.x << " " << k.largeur;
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

int32_t Hauteur(const std::string& police, int32_t points) {
  QFont f(QString::fromStdString(police));
  f.setPointSizeF(points);
  f.setStyleHint(QFont::SansSerif);
  return QFontMetrics(f, &Pdf600()).height();
}

enum class Forme { Pleine, Moities, Graphe };

struct Rapport {
  const char* nom;
  void (*imprime)(PrintJob&, TextesPanneau&);
  Forme forme;
  int32_t longueur;  // length of its time axes, dots
  int32_t coupe;     // where a chart's column ends and its traces' begin (the start labels' place)
};

const Rapport kRapports[] = {
    {"raw", ImprimeSignal, Forme::Pleine, 4134, 0},
    {"weighted", ImprimeValeurponderee, Forme::Moities, 2126, 0},
    {"filtered", Imprimesignalfiltre, Forme::Moities, 2126, 0},
    {"acceleration", ImprimeAcceleration, Forme::Moities, 2126, 0},
    {"displacement", ImprimeDeplacement, Forme::Moities, 2126, 0},
    {"simulated", ImprimesignalSimule, Forme::Moities, 2126, 0},
    {"velocity-frequency", ImprimeSignalCourbe, Forme::Graphe, 3012, 1654 - 47},
    {"spectrum", ImprimeSignalavecFFT, Forme::Graphe, 3248, 1417 - 47},
};

constexpr LabelColumn kCadre{242, 4718}, kGauche{242, 2474}, kDroite{2486, 4718};
constexpr int32_t kHaut = 236 + 6, kBas = 6614 - 6, kSeparateur = 2173;  // 9.2 cm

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
  std::vector<TableauSignalsismique*> Voies() {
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
  struct Place {
    RecordingCanvas::Call texte;
    LabelColumn colonne;
  };
  std::vector<Place> Textes(const Rapport& r) const {
    std::vector<Place> out;
    const auto& appels = Page().Calls();
    bool trace = false;
    LabelColumn courante{};
    for (size_t k = 0; k < appels.size(); ++k) {
      const auto& a = appels[k];
      if (a.op == RecordingCanvas::Op::MoveTo && k + 1 < appels.size()) {
        const auto& b = appels[k + 1];
        if (b.op == RecordingCanvas::Op::LineTo && b.pen == clBlack && b.y1 == a.y1 && b.x1 - a.x1 == r.longueur) {
          trace = true;
          courante = r.forme == Forme::Pleine    ? kCadre
                     : r.forme == Forme::Graphe  ? LabelColumn{r.coupe, kCadre.right}
                     : a.x1 < 2480               ? kGauche
                                                 : kDroite;
        }
      }
      if (a.op != RecordingCanvas::Op::TextOut) continue;
      LabelColumn c = courante;
      // The velocity-frequency title heads the whole row, above the chart's square (9.75 cm).
      if (!trace)
        c = r.forme == Forme::Graphe && a.y1 >= kSeparateur + 47 ? LabelColumn{kCadre.left, r.coupe - 6} : kCadre;
      out.push_back({a, c});
    }
    return out;
  }

  int32_t Largeur(const RecordingCanvas::Call& t) const { return job.page.Measure(t.fontName, t.fontSize, t.text); }
};

}  // namespace

// Peaks at both ends of every trace, above and below it: every label's box
// lies in its column and inside the frame, on every report.
TEST_F(PrintedLabels, EveryLabelInsideItsColumnAndTheFrame) {
  struct Pics {
    const char* nom;
    int32_t indice, valeur;
  };
  // The first and last samples the peak measure reads, so the peaks set the scales.
  const Pics pics[] = {{"start, above", 100, 900}, {"end, below", 16283, -900}, {"middle", 8000, 900}};
  for (const Rapport& r : kRapports) {
    for (const Pics& pic : pics) {
      SCOPED_TRACE(std::string(r.nom) + ", peak at the " + pic.nom);
      for (auto* v : Voies()) {
        v->fill(0);
        (*v)[static_cast<size_t>(pic.indice)] = pic.valeur;
      }
      job = RecordingJob{};
      job.page.Measure = MeasureOn(Pdf600());
      r.imprime(job, p);
      ASSERT_EQ(job.ended, 1);
      size_t etiquettes = 0;
      struct Boite {
        int32_t x1, y1, x2, y2;
        std::string texte;
      };
      std::vector<Boite> boites;
      for (const auto& [t, c] : Textes(r)) {
        if (t.text.empty()) continue;
        const int32_t l = Largeur(t), h = Hauteur(t.fontName, t.fontSize);
        ASSERT_GT(l, 0) << t.text;
        EXPECT_GE(t.x1, c.left) << t.text;
        EXPECT_LE(t.x1 + l, c.right) << t.text;
        EXPECT_GE(t.y1, kHaut) << t.text;
        EXPECT_LE(t.y1 + h, kBas) << t.text;
        etiquettes += t.text.find(" s") != std::string::npos || t.text.find("max : ") != std::string::npos;
        boites.push_back({t.x1, t.y1, t.x1 + l, t.y1 + h, t.text});
      }
      // No two texts run together.
      for (size_t i = 0; i < boites.size(); ++i)
        for (size_t j = i + 1; j < boites.size(); ++j) {
          const Boite &a = boites[i], &b = boites[j];
          EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2) << a.texte << " | " << b.texte;
        }
      EXPECT_GE(etiquettes, 3u);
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
  const RecordingCanvas::Call* debut[2] = {};
  const RecordingCanvas::Call* finG = nullptr;
  const RecordingCanvas::Call* finD = nullptr;
  const RecordingCanvas::Call* picG = nullptr;
  const RecordingCanvas::Call* picD = nullptr;
  const auto textes = Textes(kRapports[2]);
  for (const auto& [t, c] : textes) {
    if (t.y1 != 2953 - 94 && t.text.rfind("Vmax", 0) != 0) continue;  // the first row
    const bool gauche = c.left == kGauche.left;
    if (t.text == "0.0 s") debut[gauche ? 0 : 1] = &t;
    if (t.text == "16.0 s") (gauche ? finG : finD) = &t;
    if (t.text.rfind("Vmax : 22.9", 0) == 0) (gauche ? picG : picD) = &t;
  }
  ASSERT_TRUE(debut[0] && debut[1] && finG && finD && picG && picD);
  EXPECT_EQ(debut[0]->x1, 295 - 47);   // where the layout puts them
  EXPECT_EQ(debut[1]->x1, 2539 - 47);
  EXPECT_EQ(finG->x1 + Largeur(*finG), kGauche.right);  // moved in up to the cut
  EXPECT_EQ(finD->x1 + Largeur(*finD), kDroite.right);  // and up to the frame
  EXPECT_LT(finG->x1 + Largeur(*finG), debut[1]->x1);
  EXPECT_EQ(picG->x1, kGauche.left);
  EXPECT_EQ(picD->x1 + Largeur(*picD), kDroite.right);
  EXPECT_EQ(picG->y1, 2953 - 650 - 118);  // heights as they were
  EXPECT_EQ(picD->y1, 2953 - 650 - 118);
}

#endif
