#pragma once
#include <QDialog>
#include <string>

namespace gvx {

// The record browser window: drives, folders, the record table and the
// preview. Shown modally by "Sismic Signal"; hands over the chosen record.
class TFAffichage_donnees_sismo : public QDialog {
  Q_OBJECT
 public:
  explicit TFAffichage_donnees_sismo(QWidget* parent = nullptr);

  // Shows the window modally and returns when it closes. Afterwards
  // CheminEnregistrement() is the chosen record's full path, or empty when
  // the user closed the window without choosing one.
  void MontreModal();
  const std::string& CheminEnregistrement() const { return cheminEnregistrement_; }

 protected:
  std::string cheminEnregistrement_;
};

}  // namespace gvx
