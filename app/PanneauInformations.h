#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "records/PanelTexts.h"

namespace gvx {

// The information panel (Panel4) as widgets: date, hour, peaks and their
// frequencies, the time window, the filter band, the shot information memo,
// "Print" and "Signal Detail", at their design places. Its boxes and the
// routines' TextesPanneau are kept in step by the window.
class PanneauInformations : public QFrame {
  Q_OBJECT
 public:
  explicit PanneauInformations(QWidget* parent = nullptr);

  // The boxes' texts as the user left them, for a routine to read.
  void LitTextes(TextesPanneau& textes) const;
  // What a routine wrote or corrected, back into the boxes.
  void EcritTextes(const TextesPanneau& textes);

  QLabel *Label5, *Label6, *LblAcoustique, *Label13, *Label22, *Label1, *Label10, *Label19, *Label2, *Label11,
      *Label20, *Label3, *Label12, *Label21, *Label4, *Label15, *Label17, *Label18, *Label7;
  QLineEdit *EdtDate, *EdtHeure, *EdtAcoustique, *EdtFacous, *EdtRadiale, *EdtFrad, *EdtTransverse, *EdtFTrans,
      *EdtVerticale, *EdtFvert, *EdtTmin, *EdtTmax, *EdtFinf, *EdtFsup;
  QPlainTextEdit *Memo1, *MemoDetailDonnees;
  QPushButton* BtbnImprime;

 private:
  QLabel* MakeLabel(const char* name, int x, int y, const char* caption);
  QLineEdit* MakeBox(const char* name, int x, int y, int width);
  QPlainTextEdit* MakeMemo(const char* name, int x, int y, int width, int height);
};

}  // namespace gvx
