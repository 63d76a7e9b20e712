/*
 * Builds a season's report in two stages. StartSeason reads the blasts table into summary rows in
 * table order. Usable rows carry a record path or a given peak, and rows left out carry their
 * problem. The caller then puts each record's report into its row. CompleteSeason derives the
 * per-year season verdicts from those reports and fits the site law to the peaks they already
 * hold. It designs charges for the smallest mm/s limit among the verdicts, then sets each report's
 * prediction on the fitted law.
 */
#include "blastreport/SeasonReport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "blastreport/RecordReport.h"
#include "common/Errors.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/DesignInput.h"
#include "sitelaw/Significant.h"
#include "sitelaw/SiteLawChart.h"
#include "sitelaw/TableStudy.h"
#include "standards/Season.h"

namespace gvx::blastreport {

BlastDetails DetailsOf(const blasts::BlastRow& row) {
  return {row.distance,   row.charge,     row.location,   row.instrument,
          row.calibrated, row.measuredBy, row.analysedBy, row.notes};
}

SeasonStart StartSeason(const std::string& table, const std::vector<const standards::Rule*>& rules) {
  SeasonStart start;
  start.season.table = table;
  start.season.rules = rules;
  blasts::BlastTable t = blasts::ReadBlastTable(table);
  // A refused table yields no rows, only its problems; the season still carries the table's name
  // and the rules.
  if (Refused(t.problems)) {
    start.table = std::move(t.problems);
    return start;
  }
  if (t.separator == ';')
    start.table.push_back({ProblemKind::Note, 0, "columns separated by ';': numbers read with a decimal comma"});
  const std::string folder = std::filesystem::path(table).parent_path().string();
  std::vector<SummaryRow>& rows = start.season.rows;
  for (const blasts::BlastRow& r : t.rows) {
    SummaryRow row;
    row.line = r.line;
    row.file = r.file;
    row.details = DetailsOf(r);
    row.date = r.date;
    // A row without a file has no record to read: its table peak (if any) stands in the summary
    // instead, and it is not counted in records.
    if (r.file.empty()) {
      row.givenPeak = r.ppv;
    } else {
      row.path = sitelaw::RecordPath(folder, r.file);
      ++start.records;
    }
    rows.push_back(std::move(row));
  }
  // The rows left out, at their lines, with the files they name.
  std::map<int64_t, std::string> named;
  for (size_t i = 0; i < t.filesLeftOut.size(); ++i)
    named.emplace(t.filesLeftOut.Line(i), std::string(t.filesLeftOut.File(i)));
  for (const Problem& p : t.problems) {
    SummaryRow row;
    row.line = static_cast<int>(p.line);
    // A problem with no named file at its line, such as a row without a record, keeps an empty
    // file.
    if (const auto f = named.find(p.line); f != named.end()) row.file = f->second;
    row.problem = p.text;
    rows.push_back(std::move(row));
  }
  // Merges usable and left-out rows back into table order; stability keeps rows of the same line
  // in the order pushed.
  std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& a, const SummaryRow& b) { return a.line < b.line; });
  return start;
}

// Empty unless some rule has a season; then every reported row whose report lacks a year.
std::vector<const SummaryRow*> RowsWithoutYear(const SeasonReport& season) {
  std::vector<const SummaryRow*> rows;
  if (std::none_of(season.rules.begin(), season.rules.end(), [](const auto* r) { return r->season.has_value(); }))
    return rows;
  for (const SummaryRow& row : season.rows)
    if (row.report && !row.report->year) rows.push_back(&row);
  return rows;
}

namespace {

// Clears first, so running it again does not duplicate lines. For each season rule it gathers
// (year, value) from each report that has a year and a verdict for it, skipping refusals.
void SeasonLines(SeasonReport& season) {
  season.seasons.clear();
  for (const standards::Rule* rule : season.rules) {
    if (!rule->season) continue;
    std::vector<standards::SeasonEntry> entries;
    for (const SummaryRow& row : season.rows) {
      if (!row.report || !row.report->year) continue;
      for (const RuleResult& rr : row.report->rules)
        if (rr.rule == rule && rr.verdict)
          entries.push_back({*row.report->year, standards::OverSeasonValue(*rule, *rr.verdict)});
    }
    const auto v = standards::SeasonVerdictsOf(*rule, entries);
    season.seasons.insert(season.seasons.end(), v.begin(), v.end());
  }
  // Year by year, each year's rules in the order asked.
  std::stable_sort(season.seasons.begin(), season.seasons.end(),
                   [](const standards::SeasonVerdict& a, const standards::SeasonVerdict& b) { return a.year < b.year; });
}

// The design's target: the strictest limit in mm/s the season's verdicts met.
std::optional<double> DesignTarget(const SeasonReport& season) {
  // Example: verdicts allowing 12.5 and 50 mm/s give 12.5; dB or kPa verdicts and unusable limits
  // are skipped; none at all gives no target, and then no design.
  std::optional<double> target;
  for (const SummaryRow& row : season.rows) {
    if (!row.report) continue;
    for (const RuleResult& rr : row.report->rules)
      if (rr.verdict && rr.verdict->unit == "mm/s" && sitelaw::Usable(rr.verdict->allowed))
        target = std::min(target.value_or(rr.verdict->allowed), rr.verdict->allowed);
  }
  return target;
}

void Law(SeasonReport& season) {
  // The reports' peaks by record path: the study reads no record again.
  std::map<std::string, const SummaryRow*> byPath;
  for (const SummaryRow& row : season.rows)
    if (!row.path.empty()) byPath.emplace(row.path, &row);
  sitelaw::StudyRequest request;
  request.path = season.table;
  // The study gets the table's path and this reader for its records. A path not in the map, or a
  // row whose record failed, throws with that row's problem instead of peaks.
  request.read = [&byPath](const std::string& path, Problems&) {
    const auto found = byPath.find(path);
    if (found == byPath.end()) throw Error("\"" + path + "\": not read");
    const SummaryRow& row = *found->second;
    if (!row.report) throw Error(row.problem);
    return row.report->lawPeaks;
  };
  sitelaw::TableStudy study;
  // Any failure of the study becomes the text shown in place of the law.
  try {
    study = sitelaw::StudyTable(request);
  } catch (const std::exception& e) {
    season.noLaw = e.what();
    return;
  }
  if (Refused(study.table)) {
    season.noLaw = study.table.front().text;
    return;
  }
  if (!study.law) {
    season.noLaw = study.fit.empty() ? std::string("no fit") : study.fit.front().text;
    return;
  }
  SeasonLaw law;
  law.law = *study.law;
  law.events = std::move(study.events.events);
  law.target = DesignTarget(season);
  // A set both removes repeated distances and sorts them before the design.
  if (law.target) {
    std::set<double> distances;
    for (const sitelaw::BlastEvent& e : law.events) distances.insert(e.distance);
    sitelaw::Design design = sitelaw::DesignCharges(law.law, *law.target, {distances.begin(), distances.end()},
                                                    sitelaw::Scaling::SquareRoot);
    // One line per distance, with the charge on the fitted line, then on the confidence bound and
    // any note when those cells are not empty.
    if (design.problems.empty()) {
      law.rows = std::move(design.rows);
      law.design.push_back("Charge per delay for " + sitelaw::Significant(*law.target, 3) + " mm/s");
      for (const sitelaw::DesignRow& row : law.rows) {
        const sitelaw::DesignCells cells = sitelaw::CellsOf(row);
        std::string line = cells[0] + " m: " + cells[1] + " kg on the line";
        if (!cells[2].empty())
          line += ", " + cells[2] + " kg on the " + fixed(law.law.confidence * 100, 15, 1) + " % bound";
        if (!cells[3].empty()) line += ", " + cells[3];
        law.design.push_back(std::move(line));
      }
    } else {
      // A failed design shows its first problem where the design lines would be.
      law.design.push_back(design.problems.front().text);
    }
  }
  // Words are built after target is set, so they can speak of the design's limit.
  law.words = sitelaw::LawInWords({law.law, law.events, law.target, sitelaw::PeakKind::Component});
  season.law = std::move(law);
}

}  // namespace

// Season lines come first. Predictions are set only when a law was fitted; without one, each
// report's prediction is left as it was.
void CompleteSeason(SeasonReport& season) {
  SeasonLines(season);
  Law(season);
  if (!season.law) return;
  for (SummaryRow& row : season.rows)
    if (row.report) row.report->prediction = PredictionFor(*row.report, season.law->law);
}

}  // namespace gvx::blastreport
