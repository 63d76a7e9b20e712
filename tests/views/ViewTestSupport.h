#pragma once
// The view tests' fixture: the shared loaded record and a recording canvas
// at the window's design size.
#include "support/DrawingTests.h"

namespace gvx::test {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadDrawnRecord(p); }

  // Polylines drawn in a colour, in drawing order.
  std::vector<RecordingCanvas::Polyline> Traces(Couleur c) const { return PolylinesIn(canvas, c, 3); }

  // Horizontal black lines of a given length (base lines), as their left ends.
  std::vector<Pt> BaseLines(int32_t length) const { return BlackLinesOfLength(canvas, length); }

  std::optional<RecordingCanvas::Text> TextAt(const std::string& text) const { return TextOn(canvas, text); }

  RecordingCanvas canvas{732, 594};
  TextesPanneau p;
};

}  // namespace gvx::test
