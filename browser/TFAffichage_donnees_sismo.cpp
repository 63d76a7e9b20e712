#include "browser/TFAffichage_donnees_sismo.h"

namespace gvx {

TFAffichage_donnees_sismo::TFAffichage_donnees_sismo(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Affichage des enregistrements gvx");
  resize(934, 675);
}

void TFAffichage_donnees_sismo::MontreModal() {
  cheminEnregistrement_.clear();
  exec();
}

}  // namespace gvx
