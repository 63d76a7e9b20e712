#pragma once
// Shared set-up of the report tests: the tests' loaded record (4096 samples at
// 1024 Hz), the panel's default window, and a job that records its one page
// at 600 dpi.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"
#include "common/DecimalSeparator.h"
#include "print/PageSetup.h"
#include "print/PrintJob.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "support/LoadedRecord.h"

namespace gvx {
inline void PrintTo(const RecordingCanvas::Point& pt, std::ostream* os) { *os << "(" << pt.x << ", " << pt.y << ")"; }
}  // namespace gvx

namespace gvx::test {

using Pt = RecordingCanvas::Point;

// A4 at 600 dots per inch.
constexpr int32_t kA4Width = 4961, kA4Height = 7016;
// The scale of a 600 dpi page, for routines called outside a job.
constexpr PageScale kPage600{600 / 2.54, 600 / 2.54};

// A job whose page is a recording canvas; counts what the report asked of it.
class RecordingJob : public PrintJob {
 public:
  void SetPortrait() override { portrait = true; }
  Canvas& Begin() override {
    ++begun;
    page.Clear();
    return page;
  }
  void End() override { ++ended; }
  void Abandon() override { ++abandoned; }

  RecordingCanvas page{kA4Width, kA4Height, 600.0};
  bool portrait = false;
  int begun = 0, ended = 0, abandoned = 0;
};

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gvxtest::LoadRecord({});
    // Round coefficients, so that counts read plainly as mm/s and pascals.
    Etat.CoefVitesse = 0.1;
    Etat.CoefAcoustique = 1.0;
    Etat.NumeroEnregistrement = 12;
    SetDecimalSeparator('.');
    Etat.LigneEnTete = "12,25,2017,14,05,1,5";
    p.EdtTmin = "0.000";
    p.EdtTmax = "4.000";
  }

  const RecordingCanvas& Page() const { return job.page; }

  std::optional<RecordingCanvas::Text> TextAt(const RecordingCanvas& c, const std::string& text) const {
    for (auto& t : c.Texts())
      if (t.text == text) return t;
    return std::nullopt;
  }

  // Left ends of the horizontal black lines of a given length (time axes).
  static std::vector<Pt> Axes(const RecordingCanvas& c, int32_t length) {
    std::vector<Pt> out;
    for (auto& s : c.Lines())
      if (s.pen == clBlack && s.from.y == s.to.y && s.to.x - s.from.x == length) out.push_back(s.from);
    return out;
  }

  // Traces (long polylines) drawn in a colour, in drawing order.
  static std::vector<RecordingCanvas::Polyline> Traces(const RecordingCanvas& c, Couleur colour) {
    std::vector<RecordingCanvas::Polyline> out;
    for (auto& pl : c.Polylines())
      if (pl.pen == colour && pl.points.size() > 100) out.push_back(pl);
    return out;
  }

  RecordingJob job;
  TextesPanneau p;
};

}  // namespace gvx::test
