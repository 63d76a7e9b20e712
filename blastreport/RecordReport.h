#pragma once
// One record's report from the loaded record, and what a site law predicts
// for it: the core the window's "Blast report..." and `gvx report --blast`
// both call.
#include <optional>
#include <string>
#include <vector>

#include "blastreport/BlastReport.h"
#include "sitelaw/SiteLaw.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"

namespace gvx::blastreport {

struct ReportRequest {
  std::vector<const standards::Rule*> rules;  // in the order asked
  // The microphone's low frequency limit, for 30cfr816.67-airblast; the
  // distance comes from the blast's details.
  std::optional<double> microphone;
  // A law given or fitted: the prediction at the blast's scaled distance.
  std::optional<sitelaw::SiteLaw> law;
};

// Whether a rule is one of the US rules, whose reports add in/s.
bool UsRule(const standards::Rule& rule);

// The report of the record loaded in the analysis state (`file` names it):
// its heading, the peaks `gvx info` gives, the peak acceleration and
// displacement of each velocity channel from the routines "Acceleration"
// and "Displacement" use (their files are not written; those commands
// compute theirs again), the verdicts `gvx check` gives (or its refusal, per
// rule) and the prediction of the request's law. Overwrites the analysis
// state's acceleration and displacement arrays.
RecordReport ReportLoadedRecord(const std::string& file, const BlastDetails& details, const ReportRequest& request);

// The law's prediction for a reported blast: at its ground scaled distance,
// beside its largest component peak (the site law's PPV); none without a
// distance and a charge, or for equipment 106.
std::optional<Prediction> PredictionFor(const RecordReport& report, const sitelaw::SiteLaw& law);

}  // namespace gvx::blastreport
