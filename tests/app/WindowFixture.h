#pragma once
// Shared set-up of the window tests: a fresh analysis window per test with its
// message boxes, record browser and open dialog answered by the test, and
// example records copied into a private folder (the commands write their
// files next to the record).
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TFAnalyseGeovex.h"
#include "canvas/QPainterCanvas.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "views/DessineVue.h"

namespace gvx::apptest {

namespace fs = std::filesystem;

inline fs::path Variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v && *v ? fs::path(v) : fs::path();
}

// The window, its answers and what it showed.
class TestedWindow {
 public:
  TestedWindow() {
    ReinitialiseEtat();
    SetDecimalSeparator('.');
    w = std::make_unique<TFAnalyseGeovex>();
    TFAnalyseGeovex::Dialogs& d = w->Interactions();
    d.Message = [this](const std::string& m) { messages.push_back(m); };
    d.ChooseRecord = [this] {
      ++navigateurMontre;
      return choixEnregistrement;
    };
    d.ChooseSequence = [this] { return choixSequence; };
    // The print dialog sends the page to a PDF file of the private folder, or is cancelled.
    d.Print = [this](QPrinter& printer, QWidget*) {
      ++impressions;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(dossier.filePath(QStringLiteral("printed.pdf")));
      return confirmeImpression;
    };
  }

  // A copy of an example record in the private folder; returns its path.
  std::string Exemple(const std::string& nom = "quarry_blast_1024hz.gvx") {
    const fs::path cible = fs::path(dossier.path().toStdString()) / nom;
    fs::copy_file(Variable("GVX_EXAMPLES") / nom, cible, fs::copy_options::overwrite_existing);
    return cible.string();
  }
  std::string Ecrit(const std::string& nom, const std::string& texte) {
    const std::string chemin = (fs::path(dossier.path().toStdString()) / nom).string();
    QFile f(QString::fromStdString(chemin));
    if (f.open(QIODevice::WriteOnly)) f.write(texte.data(), static_cast<qint64>(texte.size()));
    return chemin;
  }
  // Files of the private folder, by name.
  std::vector<std::string> Fichiers() const {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier.path().toStdString())) noms.push_back(e.path().filename());
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  // "Sismic Signal" with the browser handing over `chemin` (empty: closed without a choice).
  void Charge(const std::string& chemin) {
    choixEnregistrement = chemin;
    w->Signalsismique->trigger();
  }

  // The panel's texts as the boxes show them.
  TextesPanneau Textes() const {
    TextesPanneau t;
    w->Panel4->LitTextes(t);
    return t;
  }

  QTemporaryDir dossier;
  std::unique_ptr<TFAnalyseGeovex> w;
  std::vector<std::string> messages;
  std::string choixEnregistrement;
  std::optional<std::string> choixSequence;
  int navigateurMontre = 0;
  bool confirmeImpression = true;
  int impressions = 0;  // print dialogs shown
};

// The view of `kind` drawn straight on an image of the given size from the
// given texts, as a reference for what the paint box should show.
inline QImage Reference(int32_t kind, TextesPanneau textes, QSize taille) {
  QImage image(taille, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPainterCanvas canvas(painter);
  DessineVue(canvas, textes, *FindViewKind(kind));
  canvas.Flush();
  return image;
}

// What a refused or empty command must leave alone.
struct Snapshot {
  int32_t kind;
  bool flags[7];
  QImage image;
  QStringList panneau;

  static Snapshot De(const TestedWindow& f) {
    Snapshot s{Etat.TypeAffichage,
                 {Etat.SignalCharge, Etat.SequenceChargee, Etat.FFTCalculee, Etat.PonderationCalculee,
                  Etat.DeplacementCalcule, Etat.AccelerationCalculee, Etat.SimulationCalculee},
                 f.w->PaintBoxSignal->Image().copy(),
                 {}};
    const TextesPanneau t = f.Textes();
    for (const std::string* s2 : {&t.EdtDate, &t.EdtHeure, &t.EdtAcoustique, &t.Label13, &t.EdtFacous, &t.EdtRadiale,
                                  &t.EdtFrad, &t.EdtTransverse, &t.EdtFTrans, &t.EdtVerticale, &t.EdtFvert, &t.Label10,
                                  &t.EdtTmin, &t.EdtTmax, &t.EdtFinf, &t.EdtFsup})
      s.panneau << QString::fromStdString(*s2);
    for (const auto& l : t.Memo1) s.panneau << QString::fromStdString(l);
    s.panneau << QStringLiteral("|");
    for (const auto& l : t.MemoDetailDonnees) s.panneau << QString::fromStdString(l);
    return s;
  }
  bool operator==(const Snapshot& o) const {
    return kind == o.kind && std::equal(flags, flags + 7, o.flags) && image == o.image && panneau == o.panneau;
  }
};

// How many pixels of the picture have this colour.
inline int CountPixels(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

}  // namespace gvx::apptest
