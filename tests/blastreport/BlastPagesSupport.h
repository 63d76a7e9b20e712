#pragma once
// The blast report pages' tests: a loaded record that rings, reports filled
// by hand as the report's core would fill them, and a job that records every
// page.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "blastreport/BlastPages.h"
#include "canvas/RecordingCanvas.h"
#include "print/PrintJob.h"
#include "records/AnalysisState.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"
#include "support/DrawingTests.h"

namespace gvx::test {

// Pages at 300 dpi of the paper's size, each a recording canvas.
class PagesJob : public PrintJob {
 public:
  explicit PagesJob(blastreport::Paper paper = blastreport::Paper::A4) : paper_(paper) {}
  void SetPortrait() override {}
  Canvas& Begin() override {
    pages.clear();
    return NewPage();
  }
  Canvas& NewPage() override {
    const bool letter = paper_ == blastreport::Paper::Letter;
    pages.push_back(std::make_unique<RecordingCanvas>(letter ? 2550 : 2480, letter ? 3300 : 3508, 300.0));
    return *pages.back();
  }
  void End() override {}
  void Abandon() override {}

  std::vector<std::unique_ptr<RecordingCanvas>> pages;

 private:
  blastreport::Paper paper_;
};

// A blast record of 2 s at 1024 Hz: each channel a decaying 12 Hz ring.
inline void LoadRingingRecord() {
  gvxtest::LoadRecord({.fs = 1024, .n = 2048, .voie = [](int c, int32_t i) {
                         const double t = i / 1024.0;
                         const double a = (c == 0 ? 300 : 40 + 10 * c) * std::exp(-3 * t);
                         return static_cast<int32_t>(std::lround(a * std::sin(2 * M_PI * (12 + c) * t)));
                       }});
  Etat.CoefVitesse = 0.1;
  Etat.CoefAcoustique = 1.0;
  SetDecimalSeparator('.');
}

// One record's report as the core fills it, from the loaded record's
// verdicts under `rules`.
inline blastreport::RecordReport HandReport(const std::vector<std::string>& rules, bool details = true) {
  using namespace blastreport;
  RecordReport r;
  r.file = "quarry/2017-12-25-north.gvx";
  r.date = "25/12/2017";
  r.hour = "14 h 05 min";
  r.recordNumber = 12;
  r.equipmentNumber = 5;
  r.sensitivity = "0.0625";
  if (details) {
    r.details = {120.0, 25.0, "North wall, house 12", "Seismograph S/N 4411", "02/03/2017", "J. Smith",
                 "A. Jones", "Shot 14, bench 3. Wet holes."};
    r.groundScaledDistance = 120.0 / 5.0;
    r.airScaledDistance = 120.0 / std::cbrt(25.0);
  }
  const char* names[3] = {"radial", "transverse", "vertical"};
  for (size_t k = 0; k < 3; ++k)
    r.motion[k] = {names[k], ChannelPeak{5.0 + k, 1, "mm/s", 12.0 + k}, 0.021 * (k + 1), 0.034, 0.066};
  r.vectorSum = 7.4;
  r.vectorSumTime = 0.021;
  r.acoustic = ChannelPeak{110, 0, "dB", 12.0};
  r.acousticPascals = 6.3;
  r.acousticDecibels = 110.0;
  r.acousticHertz = 12.0;
  for (const std::string& name : rules) {
    RuleResult rr;
    rr.rule = standards::FindRule(name);
    try {
      rr.verdict = standards::VerdictOf(*rr.rule, standards::Settings{r.details.distance, 2.0});
    } catch (const std::exception& e) {
      rr.refusal = e.what();
    }
    if (r.chartRule < 0 && rr.verdict && rr.rule->quantity != standards::Quantity::Overpressure)
      r.chartRule = static_cast<int>(r.rules.size());
    r.rules.push_back(rr);
  }
  return r;
}

}  // namespace gvx::test
