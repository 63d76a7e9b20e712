#pragma once
// The report tests' fixture: the shared loaded record, and a job that
// records its one page at 600 dpi.
#include "print/PageSetup.h"
#include "print/PrintJob.h"
#include "support/DrawingTests.h"

namespace gvx::test {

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
    LoadDrawnRecord(p);
    Etat.NumeroEnregistrement = 12;
    Etat.LigneEnTete = "12,25,2017,14,05,1,5";
  }

  const RecordingCanvas& Page() const { return job.page; }

  std::optional<RecordingCanvas::Text> TextAt(const RecordingCanvas& c, const std::string& text) const {
    return TextOn(c, text);
  }

  // Left ends of the horizontal black lines of a given length (time axes).
  static std::vector<Pt> Axes(const RecordingCanvas& c, int32_t length) { return BlackLinesOfLength(c, length); }

  // Traces (long polylines) drawn in a colour, in drawing order.
  static std::vector<RecordingCanvas::Polyline> Traces(const RecordingCanvas& c, Couleur colour) {
    return PolylinesIn(c, colour, 100);
  }

  RecordingJob job;
  TextesPanneau p;
};

}  // namespace gvx::test
