#pragma once
#include <QImage>
#include <QWidget>

#include "records/RecordReaders.h"

namespace gvx {

// The preview strip (PaintBoxAfficheSignal): the picture is drawn once per
// click into a kept image, which every paint shows again, so the preview
// survives the window being covered, uncovered or resized.
class PreviewBox : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewBox(QWidget* parent = nullptr);

  // Clears the strip and draws the four bands of the preview at the strip's size.
  void Dessine(const ApercuEnregistrement& apercu);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
};

}  // namespace gvx
