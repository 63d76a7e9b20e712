#pragma once
// Shared set-up of the view tests: the tests' loaded record (4096 samples at
// 1024 Hz), the panel's default window, and a recording canvas at the
// window's design size.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "support/LoadedRecord.h"

namespace gvx {
inline void PrintTo(const RecordingCanvas::Point& pt, std::ostream* os) { *os << "(" << pt.x << ", " << pt.y << ")"; }
}  // namespace gvx

namespace gvx::test {

using Pt = RecordingCanvas::Point;

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gvxtest::LoadRecord({});
    // Round coefficients, so that counts read plainly as mm/s and pascals.
    Etat.CoefVitesse = 0.1;
    Etat.CoefAcoustique = 1.0;
    SetDecimalSeparator('.');
    p.EdtTmin = "0.000";
    p.EdtTmax = "4.000";
  }

  // Polylines drawn in a colour, in drawing order.
  std::vector<RecordingCanvas::Polyline> Traces(Couleur c) const {
    std::vector<RecordingCanvas::Polyline> out;
    for (auto& pl : canvas.Polylines())
      if (pl.pen == c && pl.points.size() > 3) out.push_back(pl);
    return out;
  }

  // Horizontal black lines of a given length (base lines), as their left ends.
  std::vector<Pt> BaseLines(int32_t length) const {
    std::vector<Pt> out;
    for (auto& s : canvas.Lines())
      if (s.pen == clBlack && s.from.y == s.to.y && s.to.x - s.from.x == length) out.push_back(s.from);
    return out;
  }

  std::optional<RecordingCanvas::Text> TextAt(const std::string& text) const {
    for (auto& t : canvas.Texts())
      if (t.text == text) return t;
    return std::nullopt;
  }

  RecordingCanvas canvas{732, 594};
  TextesPanneau p;
};

}  // namespace gvx::test
