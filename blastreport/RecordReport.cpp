/*
 * Builds one record's report from Etat and the info panel while that record is loaded, through the
 * peak and check routines. It fills the peaks, plus acceleration and displacement for velocity
 * records, the vector sum and the air overpressure. It also gives each rule's verdict or refusal,
 * the first chartable rule and, when a law is given, the prediction.
 */
#include "blastreport/RecordReport.h"

#include <algorithm>
#include <exception>

#include "analyses/Commands.h"
#include "analyses/PeakLines.h"
#include "analyses/Peaks.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/PanelTexts.h"
#include "records/Quantities.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/RecordPeaks.h"
#include "standards/Season.h"
#include "views/AfficheInfos.h"
#include "views/ComplianceChart.h"

namespace gvx::blastreport {

namespace {

// Standard gravity, m/s2: accelerations in g.
constexpr double kGravity = 9.80665;

// Turns a sample index into seconds from the first sample: index 500 at 1000 samples/s is 0.5 s. A
// negative index or a zero rate gives 0.
double Seconds(int32_t index) {
  return index >= 0 && Etat.FrequenceEchantillonnage > 0 ? static_cast<double>(index) / Etat.FrequenceEchantillonnage
                                                         : 0.0;
}

// Each rule's verdict, or the refusal `gvx check` gives for it: a record
// that no rule can check refuses them all with one reason.
std::vector<RuleResult> RuleResults(const std::vector<const standards::Rule*>& rules,
                                    const standards::Settings& settings) {
  // When a record-wide check throws, every rule is refused with that one message. Otherwise each
  // rule is checked on its own: first for missing settings, then for a verdict, and a throwing
  // verdict becomes that rule's refusal.
  std::string whole;
  try {
    standards::CheckStatedRate();
    standards::CheckMeasurable(rules);
  } catch (const std::exception& e) {
    whole = e.what();
  }
  std::vector<RuleResult> results;
  for (const standards::Rule* r : rules) {
    RuleResult result{r, std::nullopt, whole};
    if (whole.empty()) result.refusal = standards::MissingSettings({r}, settings);
    if (result.refusal.empty()) {
      try {
        result.verdict = standards::VerdictOf(*r, settings);
      } catch (const std::exception& e) {
        result.refusal = e.what();
      }
    }
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace

// A rule counts as US when its name starts with usbm- or 30cfr; asking for any such rule adds the
// in/s column.
bool UsRule(const standards::Rule& rule) {
  return rule.name.starts_with("usbm-") || rule.name.starts_with("30cfr");
}

RecordReport ReportLoadedRecord(const std::string& file, const BlastDetails& details, const ReportRequest& request) {
  RecordReport r;
  r.file = file;
  TextesPanneau panneau;
  AfficheInfos(panneau);
  r.date = panneau.EdtDate;
  r.hour = panneau.EdtHeure;
  r.recordNumber = Etat.NumeroEnregistrement;
  r.equipmentNumber = Etat.NumeroAppareil;
  r.samplingRate = Etat.FrequenceEchantillonnage;
  r.samples = Etat.NombreEchantillons;
  r.sensitivity = Etat.Sensibilite;
  r.details = details;
  // Both scaled distances need the distance and the charge; if either is missing, both stay empty.
  if (details.distance && details.charge) {
    r.groundScaledDistance = sitelaw::ScaledDistance(*details.distance, *details.charge, sitelaw::Scaling::SquareRoot);
    r.airScaledDistance = sitelaw::ScaledDistance(*details.distance, *details.charge, sitelaw::Scaling::CubeRoot);
  }
  r.accelerometer = HoldsAccelerations(Etat.NumeroAppareil);
  r.usUnits = std::any_of(request.rules.begin(), request.rules.end(), [](const auto* rule) { return UsRule(*rule); });

  // The peaks as `gvx info` gives them.
  const PeakLines lines = RecordPeakLines(MmPerSecondPanel);
  r.motion = {MotionPeak{"radial", lines.radial, Seconds(IndiceDuMax(Etat.VoieRadiale)), {}, {}},
              MotionPeak{"transverse", lines.transverse, Seconds(IndiceDuMax(Etat.VoieTransverse)), {}, {}},
              MotionPeak{"vertical", lines.vertical, Seconds(IndiceDuMax(Etat.VoieVerticale)), {}, {}}};
  // An accelerometer's channels already hold accelerations in mg, so nothing is derived for it.
  if (!r.accelerometer) {
    // Counts of both times CoefVitesse x 0.254 are mm/s2 and microns, as their views label them.
    CalculeAccelerations();
    CalculeDeplacements();
    const TableauSignalsismique* acceleration[3] = {&Etat.AccelerationRadiale, &Etat.AccelerationTransverse,
                                                    &Etat.AccelerationVerticale};
    const TableauSignalsismique* displacement[3] = {&Etat.DeplacementRadial, &Etat.DeplacementTransverse,
                                                    &Etat.DeplacementVertical};
    for (size_t k = 0; k < 3; ++k) {
      // The scaled acceleration peak is in mm/s2, so /1000 gives m/s2 and /9.80665 gives g
      // (9806.65 mm/s2 is 1 g). The displacement peak is in microns, so /1000 gives mm.
      r.motion[k].acceleration = MmPerSecond(ValeurMax(*acceleration[k]), Etat.CoefVitesse) / 1000.0 / kGravity;
      r.motion[k].displacement = MmPerSecond(ValeurMax(*displacement[k]), Etat.CoefVitesse) / 1000.0;
    }
  }
  if (const auto sum = RecordVectorSum()) {
    r.vectorSum = sum->mm_s;
    r.vectorSumTime = sum->time;
  }
  r.acoustic = lines.acoustic;
  r.lawPeaks = sitelaw::PeaksOfLoadedRecord();
  const double pascals = r.lawPeaks.overpressure;
  r.acousticPascals = pascals;
  // Decibels only for a positive overpressure; zero pascals leaves them empty, which the page
  // shows as none recorded.
  if (pascals > 0) r.acousticDecibels = Decibels(pascals);
  r.acousticHertz = lines.acoustic.hertz;

  r.settings.distance = details.distance;
  r.settings.microphone = request.microphone;
  r.rules = RuleResults(request.rules, r.settings);
  // Stops at the first rule that has both a verdict and a compliance chart; chartRule stays -1
  // when there is none.
  for (size_t k = 0; k < r.rules.size() && r.chartRule < 0; ++k)
    if (r.rules[k].verdict && HasComplianceChart(*r.rules[k].rule)) r.chartRule = static_cast<int>(k);
  if (const auto date = standards::RecordDate()) r.year = date->year;
  if (request.law) r.prediction = PredictionFor(r, *request.law);
  return r;
}

std::optional<Prediction> PredictionFor(const RecordReport& report, const sitelaw::SiteLaw& law) {
  // There is no prediction without a ground scaled distance, or for an accelerometer. The measured
  // value is the component peak as the site law reads it.
  if (!report.groundScaledDistance || report.accelerometer) return std::nullopt;
  Prediction p;
  p.law = law;
  p.scaledDistance = *report.groundScaledDistance;
  p.predicted = sitelaw::Predicted(law, p.scaledDistance);
  p.bound = sitelaw::Bound(law, p.scaledDistance);
  p.measured = report.lawPeaks.component;
  return p;
}

}  // namespace gvx::blastreport
