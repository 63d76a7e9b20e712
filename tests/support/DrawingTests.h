#pragma once
// What the view tests and the report tests share: the tests' loaded record
// (4096 samples at 1024 Hz) with round coefficients, the panel's default
// window, and the questions both ask of a recording canvas.
#include <gtest/gtest.h>

#include <cstddef>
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

// Loads the tests' record with round coefficients, so that counts read
// plainly as mm/s and pascals, and sets the panel's time window to 0..4 s.
inline void LoadDrawnRecord(TextesPanneau& p) {
  gvxtest::LoadRecord({});
  Etat.CoefVitesse = 0.1;
  Etat.CoefAcoustique = 1.0;
  SetDecimalSeparator('.');
  p.EdtTmin = "0.000";
  p.EdtTmax = "4.000";
}

// The first text drawn as `text`, if any.
inline std::optional<RecordingCanvas::Text> TextOn(const RecordingCanvas& c, const std::string& text) {
  for (auto& t : c.Texts())
    if (t.text == text) return t;
  return std::nullopt;
}

// Left ends of the horizontal black lines of a given length (base lines, time axes).
inline std::vector<Pt> BlackLinesOfLength(const RecordingCanvas& c, int32_t length) {
  std::vector<Pt> out;
  for (auto& s : c.Lines())
    if (s.pen == clBlack && s.from.y == s.to.y && s.to.x - s.from.x == length) out.push_back(s.from);
  return out;
}

// Polylines drawn in a colour with more than `morePointsThan` points, in drawing order.
inline std::vector<RecordingCanvas::Polyline> PolylinesIn(const RecordingCanvas& c, Couleur colour,
                                                          size_t morePointsThan) {
  std::vector<RecordingCanvas::Polyline> out;
  for (auto& pl : c.Polylines())
    if (pl.pen == colour && pl.points.size() > morePointsThan) out.push_back(pl);
  return out;
}

// The one trace of `traces`; a failure when there is not exactly one.
inline RecordingCanvas::Polyline OnlyTrace(const std::vector<RecordingCanvas::Polyline>& traces) {
  EXPECT_EQ(traces.size(), 1u);
  return traces.empty() ? RecordingCanvas::Polyline{} : traces[0];
}

}  // namespace gvx::test
