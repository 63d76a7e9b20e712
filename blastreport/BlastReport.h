#pragma once
// The blast report's numbers (Qt-free, no drawing): what one record's pages
// and a season's summary show, each taken from the routines `gvx info` and
// `gvx check` use, never recomputed here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyses/PeakLines.h"
#include "common/Problem.h"
#include "sitelaw/Events.h"
#include "sitelaw/RecordPeaks.h"
#include "sitelaw/SiteLaw.h"
#include "standards/Rules.h"
#include "standards/Season.h"
#include "standards/Verdicts.h"

namespace gvx::blastreport {

enum class Paper { A4, Letter };

// What the user tells of a blast: its row of the blasts table, or the
// options (which override the row for a single record). Empty: a blank on
// the page (a line to sign for the people).
struct BlastDetails {
  std::optional<double> distance;  // metres from the blast to the seismograph
  std::optional<double> charge;    // kg, the largest charge per delay
  std::string location, instrument, calibrated, measuredBy, analysedBy, notes;
};

// One motion channel's peak and what is derived from it.
struct MotionPeak {
  const char* channel = "";  // "radial", "transverse" or "vertical"
  ChannelPeak peak{};        // as `gvx info` gives it: mm/s, or mg for equipment 106
  double time = 0;           // s of the peak from the first sample
  std::optional<double> acceleration;  // g, velocity records only
  std::optional<double> displacement;  // mm, velocity records only
};

// One rule asked: its verdict, or why the record cannot be checked under it
// (the message `gvx check` gives).
struct RuleResult {
  const standards::Rule* rule = nullptr;
  std::optional<standards::Verdict> verdict;
  std::string refusal;
};

// The site law at this blast's scaled distance, beside the measured peak.
struct Prediction {
  sitelaw::SiteLaw law;
  double scaledDistance = 0;
  double predicted = 0;         // mm/s (Pa for an airblast law)
  std::optional<double> bound;  // the upper bound, a fitted law only
  double measured = 0;
  bool airblast = false;        // an airblast law: Pa against D / cbrt(W)
};

// One record's report. Its traces are drawn from the loaded record, which
// must be this one when its pages are drawn.
struct RecordReport {
  std::string file;  // as given on the command line or in the table
  std::string date, hour;  // as `gvx info` gives them
  int32_t recordNumber = 0, equipmentNumber = 0, samplingRate = 0, samples = 0;
  std::string sensitivity;  // line 7 as written
  BlastDetails details;
  std::optional<double> groundScaledDistance;  // D / sqrt(W), m/kg^1/2
  std::optional<double> airScaledDistance;     // D / cbrt(W), m/kg^1/3
  bool accelerometer = false;  // equipment 106: motion in mg, no velocity rule
  bool usUnits = false;        // a US rule is asked: in/s beside mm/s
  std::array<MotionPeak, 3> motion{};
  std::optional<double> vectorSum, vectorSumTime;  // mm/s, s
  ChannelPeak acoustic{};      // as `gvx info` gives it
  std::optional<double> acousticPascals, acousticDecibels;  // Pa, dB(L)
  double acousticHertz = 0;
  std::vector<RuleResult> rules;  // in the order asked
  // What the verdicts were taken under: the blast's distance (for
  // 30cfr816.67-distance) and the microphone's limit; the chart needs them.
  standards::Settings settings;
  // The calendar year of the record's date (line 3), for the season rules;
  // none when it is not a real date.
  std::optional<int> year;
  std::optional<Prediction> prediction;
  // What the site law takes from the record (as `gvx sitelaw` reads it).
  sitelaw::RecordPeaks lawPeaks;
  // The rule whose compliance chart the page shows: the first asked that has
  // one; -1 for none.
  int chartRule = -1;
};

// One row of a season's summary: a blast of the table, reported or not.
struct SummaryRow {
  int line = 0;        // of the blasts table
  std::string file;    // as the table names it
  BlastDetails details;
  std::string date;    // the table's, when the record gives none
  std::optional<RecordReport> report;
  std::string problem;  // why the row could not be used; empty when reported
  std::string path;     // the record as read: relative to the table's folder; empty for none
  // The peak the table gives for a blast without a record (ppv_mm_s), mm/s:
  // such a row is no problem, it has no report.
  std::optional<double> givenPeak;
};

// The season's law, when the table allows a fit: words and design lines as
// `gvx sitelaw` writes them.
struct SeasonLaw {
  sitelaw::SiteLaw law;
  std::vector<std::string> words;
  std::vector<std::string> design;
  // For its chart (sitelaw::SiteLawChartData): the events fitted, which of
  // their peaks they stand for, and the design's target (mm/s) with its rows,
  // when there is a design.
  std::vector<sitelaw::BlastEvent> events;
  sitelaw::PeakKind kind = sitelaw::PeakKind::Component;
  std::optional<double> target;
  std::vector<sitelaw::DesignRow> rows;
};

struct SeasonReport {
  std::string table;  // the blasts table's path as given
  std::vector<const standards::Rule*> rules;
  std::vector<SummaryRow> rows;  // in the table's order
  std::vector<standards::SeasonVerdict> seasons;  // each season rule, each calendar year
  std::optional<SeasonLaw> law;
  std::string noLaw;  // why there is no law, when there is none
};

}  // namespace gvx::blastreport
