#include "app/PanneauInformations.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QStyle>

namespace gvx {

namespace {

constexpr int kBoxHeight = 21;
constexpr int kLabelHeight = 13;

void WriteBox(QLineEdit* boite, const std::string& texte) {
  const QString t = QString::fromStdString(texte);
  if (boite->text() == t) return;
  boite->setText(t);
  // Show a text longer than its box from its start, as it reads.
  boite->setCursorPosition(0);
}

// A text wider than its box shows its start (above) and the whole in a tooltip.
void UpdateTooltip(QLineEdit* boite) {
  const QString t = boite->text();
  const int cadre = boite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, boite);
  // The box's frame and the line's own margin of 2 pixels each side.
  const int place = boite->contentsRect().width() - 2 * cadre - 4;
  const QString bulle = boite->fontMetrics().horizontalAdvance(t) > place ? t : QString();
  if (boite->toolTip() != bulle) boite->setToolTip(bulle);
}

void WriteLabel(QLabel* etiquette, const std::string& texte) {
  const QString t = QString::fromStdString(texte);
  if (etiquette->text() == t) return;
  etiquette->setText(t);
  etiquette->adjustSize();
}

// Memo lines as the routines see them: one string per line.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lignes;
  const QString texte = memo->toPlainText();
  if (texte.isEmpty()) return lignes;
  for (const QString& l : texte.split(QLatin1Char('\n'))) lignes.push_back(l.toStdString());
  return lignes;
}

void WriteMemo(QPlainTextEdit* memo, const std::vector<std::string>& lignes) {
  QStringList l;
  for (const auto& s : lignes) l << QString::fromStdString(s);
  const QString texte = l.join(QLatin1Char('\n'));
  if (memo->toPlainText() != texte) memo->setPlainText(texte);
}

using P = PanneauInformations;
using T = TextesPanneau;

// A label or a value box of the panel: its design name and place, and the
// routines' text it shows and gives back (none for a fixed caption).
struct PanelControl {
  const char* name;
  int x, y;
  int width;            // a box's; a label takes its caption's size
  const char* caption;  // a label's text before any load
  QLineEdit* P::*box;   // one of box and label
  QLabel* P::*label;
  std::string T::*text;
};

constexpr PanelControl Box(const char* name, int x, int y, int width, QLineEdit* P::*box, std::string T::*text) {
  return {name, x, y, width, nullptr, box, nullptr, text};
}
constexpr PanelControl Label(const char* name, int x, int y, const char* caption, QLabel* P::*label,
                             std::string T::*text = nullptr) {
  return {name, x, y, 0, caption, nullptr, label, text};
}

// In creation order, which is the order the boxes take the focus.
constexpr PanelControl kControls[] = {
    Label("Label5", 6, 50, "Date", &P::Label5),
    Box("EdtDate", 50, 47, 69, &P::EdtDate, &T::EdtDate),
    Label("Label6", 125, 50, "Hour", &P::Label6),
    Box("EdtHeure", 170, 47, 65, &P::EdtHeure, &T::EdtHeure),

    Label("LblAcoustique", 7, 90, "Acoustic", &P::LblAcoustique),
    Box("EdtAcoustique", 66, 85, 52, &P::EdtAcoustique, &T::EdtAcoustique),
    Label("Label13", 124, 90, "dB at", &P::Label13, &T::Label13),
    Box("EdtFacous", 171, 85, 50, &P::EdtFacous, &T::EdtFacous),
    Label("Label22", 226, 90, "Hz", &P::Label22),

    Label("Label1", 6, 130, "Radial", &P::Label1),
    Box("EdtRadiale", 66, 125, 52, &P::EdtRadiale, &T::EdtRadiale),
    Label("Label10", 124, 130, "mm/s at", &P::Label10, &T::Label10),
    Box("EdtFrad", 170, 125, 50, &P::EdtFrad, &T::EdtFrad),
    Label("Label19", 226, 130, "Hz", &P::Label19),

    Label("Label2", 7, 170, "Transverse", &P::Label2),
    Box("EdtTransverse", 67, 165, 52, &P::EdtTransverse, &T::EdtTransverse),
    Label("Label11", 125, 170, "mm/s at", &P::Label11, &T::Label11),
    Box("EdtFTrans", 172, 165, 49, &P::EdtFTrans, &T::EdtFTrans),
    Label("Label20", 227, 170, "Hz", &P::Label20),

    Label("Label3", 6, 210, "Verticale", &P::Label3),
    Box("EdtVerticale", 67, 205, 52, &P::EdtVerticale, &T::EdtVerticale),
    Label("Label12", 125, 210, "mm/s at", &P::Label12, &T::Label12),
    Box("EdtFvert", 172, 205, 49, &P::EdtFvert, &T::EdtFvert),
    Label("Label21", 227, 210, "Hz", &P::Label21),

    Label("Label4", 10, 250, "Time", &P::Label4),
    Box("EdtTmin", 66, 245, 52, &P::EdtTmin, &T::EdtTmin),
    Label("Label15", 134, 250, "to", &P::Label15),
    Box("EdtTmax", 171, 245, 50, &P::EdtTmax, &T::EdtTmax),

    Label("Label17", 8, 290, "Filter", &P::Label17),
    Box("EdtFinf", 66, 285, 51, &P::EdtFinf, &T::EdtFinf),
    Label("Label18", 134, 290, "to", &P::Label18),
    Box("EdtFsup", 171, 285, 50, &P::EdtFsup, &T::EdtFsup),
};

}  // namespace

QLabel* PanneauInformations::MakeLabel(const char* nom, int x, int y, const char* texte) {
  auto* l = new QLabel(QString::fromUtf8(texte), this);
  l->setObjectName(QString::fromLatin1(nom));
  l->move(x, y);
  l->adjustSize();
  l->resize(l->width(), std::max(l->height(), kLabelHeight));
  return l;
}

QLineEdit* PanneauInformations::MakeBox(const char* nom, int x, int y, int largeur) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(nom));
  e->setGeometry(x, y, largeur, kBoxHeight);
  connect(e, &QLineEdit::textChanged, e, [e] { UpdateTooltip(e); });
  return e;
}

QPlainTextEdit* PanneauInformations::MakeMemo(const char* nom, int x, int y, int largeur, int hauteur) {
  auto* m = new QPlainTextEdit(this);
  m->setObjectName(QString::fromLatin1(nom));
  m->setGeometry(x, y, largeur, hauteur);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  return m;
}

PanneauInformations::PanneauInformations(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel4"));
  // The window's own face colour, not the white of the panel around it.
  QPalette face = palette();
  face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  setPalette(face);
  setAutoFillBackground(true);

  for (const PanelControl& c : kControls) {
    if (c.box)
      this->*c.box = MakeBox(c.name, c.x, c.y, c.width);
    else
      this->*c.label = MakeLabel(c.name, c.x, c.y, c.caption);
  }

  Memo1 = MakeMemo("Memo1", 1, 341, 243, 84);
  BtbnImprime = new QPushButton(QStringLiteral("Print"), this);
  BtbnImprime->setObjectName(QStringLiteral("BtbnImprime"));
  BtbnImprime->setGeometry(6, 431, 135, 25);
  MemoDetailDonnees = MakeMemo("MemoDetailDonnees", 4, 462, 240, 97);
  Label7 = MakeLabel("Label7", 7, 565, "Signal Detail");

  // The initial texts are those of a panel before any load.
  EcritTextes(TextesPanneau{});
}

void PanneauInformations::LitTextes(TextesPanneau& t) const {
  for (const PanelControl& c : kControls) {
    if (!c.text) continue;
    const QString texte = c.box ? (this->*c.box)->text() : (this->*c.label)->text();
    t.*c.text = texte.toStdString();
  }
  t.Memo1 = MemoLines(Memo1);
  t.MemoDetailDonnees = MemoLines(MemoDetailDonnees);
}

void PanneauInformations::EcritTextes(const TextesPanneau& t) {
  for (const PanelControl& c : kControls) {
    if (!c.text) continue;
    if (c.box)
      WriteBox(this->*c.box, t.*c.text);
    else
      WriteLabel(this->*c.label, t.*c.text);
  }
  WriteMemo(Memo1, t.Memo1);
  WriteMemo(MemoDetailDonnees, t.MemoDetailDonnees);
}

}  // namespace gvx
