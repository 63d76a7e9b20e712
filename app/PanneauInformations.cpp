#include "app/PanneauInformations.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QStyle>

namespace gvx {

namespace {

constexpr int kHauteurBoite = 21;
constexpr int kHauteurEtiquette = 13;

void EcritBoite(QLineEdit* boite, const std::string& texte) {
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

void EcritEtiquette(QLabel* etiquette, const std::string& texte) {
  const QString t = QString::fromStdString(texte);
  if (etiquette->text() == t) return;
  etiquette->setText(t);
  etiquette->adjustSize();
}

// Memo lines as the routines see them: one string per line.
std::vector<std::string> Lignes(const QPlainTextEdit* memo) {
  std::vector<std::string> lignes;
  const QString texte = memo->toPlainText();
  if (texte.isEmpty()) return lignes;
  for (const QString& l : texte.split(QLatin1Char('\n'))) lignes.push_back(l.toStdString());
  return lignes;
}

void EcritMemo(QPlainTextEdit* memo, const std::vector<std::string>& lignes) {
  QStringList l;
  for (const auto& s : lignes) l << QString::fromStdString(s);
  const QString texte = l.join(QLatin1Char('\n'));
  if (memo->toPlainText() != texte) memo->setPlainText(texte);
}

}  // namespace

QLabel* PanneauInformations::Etiquette(const char* nom, int x, int y, const char* texte) {
  auto* l = new QLabel(QString::fromUtf8(texte), this);
  l->setObjectName(QString::fromLatin1(nom));
  l->move(x, y);
  l->adjustSize();
  l->resize(l->width(), std::max(l->height(), kHauteurEtiquette));
  return l;
}

QLineEdit* PanneauInformations::Boite(const char* nom, int x, int y, int largeur) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(nom));
  e->setGeometry(x, y, largeur, kHauteurBoite);
  connect(e, &QLineEdit::textChanged, e, [e] { UpdateTooltip(e); });
  return e;
}

QPlainTextEdit* PanneauInformations::Memo(const char* nom, int x, int y, int largeur, int hauteur) {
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

  Label5 = Etiquette("Label5", 6, 50, "Date");
  EdtDate = Boite("EdtDate", 50, 47, 69);
  Label6 = Etiquette("Label6", 125, 50, "Hour");
  EdtHeure = Boite("EdtHeure", 170, 47, 65);

  LblAcoustique = Etiquette("LblAcoustique", 7, 90, "Acoustic");
  EdtAcoustique = Boite("EdtAcoustique", 66, 85, 52);
  Label13 = Etiquette("Label13", 124, 90, "dB at");
  EdtFacous = Boite("EdtFacous", 171, 85, 50);
  Label22 = Etiquette("Label22", 226, 90, "Hz");

  Label1 = Etiquette("Label1", 6, 130, "Radial");
  EdtRadiale = Boite("EdtRadiale", 66, 125, 52);
  Label10 = Etiquette("Label10", 124, 130, "mm/s at");
  EdtFrad = Boite("EdtFrad", 170, 125, 50);
  Label19 = Etiquette("Label19", 226, 130, "Hz");

  Label2 = Etiquette("Label2", 7, 170, "Transverse");
  EdtTransverse = Boite("EdtTransverse", 67, 165, 52);
  Label11 = Etiquette("Label11", 125, 170, "mm/s at");
  EdtFTrans = Boite("EdtFTrans", 172, 165, 49);
  Label20 = Etiquette("Label20", 227, 170, "Hz");

  Label3 = Etiquette("Label3", 6, 210, "Verticale");
  EdtVerticale = Boite("EdtVerticale", 67, 205, 52);
  Label12 = Etiquette("Label12", 125, 210, "mm/s at");
  EdtFvert = Boite("EdtFvert", 172, 205, 49);
  Label21 = Etiquette("Label21", 227, 210, "Hz");

  Label4 = Etiquette("Label4", 10, 250, "Time");
  EdtTmin = Boite("EdtTmin", 66, 245, 52);
  Label15 = Etiquette("Label15", 134, 250, "to");
  EdtTmax = Boite("EdtTmax", 171, 245, 50);

  Label17 = Etiquette("Label17", 8, 290, "Filter");
  EdtFinf = Boite("EdtFinf", 66, 285, 51);
  Label18 = Etiquette("Label18", 134, 290, "to");
  EdtFsup = Boite("EdtFsup", 171, 285, 50);

  Memo1 = Memo("Memo1", 1, 341, 243, 84);
  BtbnImprime = new QPushButton(QStringLiteral("Print"), this);
  BtbnImprime->setObjectName(QStringLiteral("BtbnImprime"));
  BtbnImprime->setGeometry(6, 431, 135, 25);
  MemoDetailDonnees = Memo("MemoDetailDonnees", 4, 462, 240, 97);
  Label7 = Etiquette("Label7", 7, 565, "Signal Detail");

  // The initial texts are those of a panel before any load.
  EcritTextes(TextesPanneau{});
}

void PanneauInformations::LitTextes(TextesPanneau& t) const {
  t.EdtDate = EdtDate->text().toStdString();
  t.EdtHeure = EdtHeure->text().toStdString();
  t.EdtAcoustique = EdtAcoustique->text().toStdString();
  t.Label13 = Label13->text().toStdString();
  t.EdtFacous = EdtFacous->text().toStdString();
  t.EdtRadiale = EdtRadiale->text().toStdString();
  t.EdtFrad = EdtFrad->text().toStdString();
  t.EdtTransverse = EdtTransverse->text().toStdString();
  t.EdtFTrans = EdtFTrans->text().toStdString();
  t.EdtVerticale = EdtVerticale->text().toStdString();
  t.EdtFvert = EdtFvert->text().toStdString();
  t.Label10 = Label10->text().toStdString();
  t.Label11 = Label11->text().toStdString();
  t.Label12 = Label12->text().toStdString();
  t.EdtTmin = EdtTmin->text().toStdString();
  t.EdtTmax = EdtTmax->text().toStdString();
  t.EdtFinf = EdtFinf->text().toStdString();
  t.EdtFsup = EdtFsup->text().toStdString();
  t.Memo1 = Lignes(Memo1);
  t.MemoDetailDonnees = Lignes(MemoDetailDonnees);
}

void PanneauInformations::EcritTextes(const TextesPanneau& t) {
  EcritBoite(EdtDate, t.EdtDate);
  EcritBoite(EdtHeure, t.EdtHeure);
  EcritBoite(EdtAcoustique, t.EdtAcoustique);
  EcritEtiquette(Label13, t.Label13);
  EcritBoite(EdtFacous, t.EdtFacous);
  EcritBoite(EdtRadiale, t.EdtRadiale);
  EcritBoite(EdtFrad, t.EdtFrad);
  EcritBoite(EdtTransverse, t.EdtTransverse);
  EcritBoite(EdtFTrans, t.EdtFTrans);
  EcritBoite(EdtVerticale, t.EdtVerticale);
  EcritBoite(EdtFvert, t.EdtFvert);
  EcritEtiquette(Label10, t.Label10);
  EcritEtiquette(Label11, t.Label11);
  EcritEtiquette(Label12, t.Label12);
  EcritBoite(EdtTmin, t.EdtTmin);
  EcritBoite(EdtTmax, t.EdtTmax);
  EcritBoite(EdtFinf, t.EdtFinf);
  EcritBoite(EdtFsup, t.EdtFsup);
  EcritMemo(Memo1, t.Memo1);
  EcritMemo(MemoDetailDonnees, t.MemoDetailDonnees);
}

}  // namespace gvx
