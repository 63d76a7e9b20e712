/*
 * Turns the table's rows into events. Each row gets a scaled distance from its distance and
 * charge, and a peak: either the one the table gives, for a row with no file, or one taken from
 * its record through the caller's reader. A row that fails in any way is left out and joins the
 * table's own problems with the failure's message. `progress` is asked before each row and can
 * stop the run, which keeps the events resolved so far and sets `stopped`.
 */
#include "season/Events.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "common/Errors.h"

namespace gvx::season {

namespace {

// The peak of a record for the kind asked; raises Error when it has none.
double PeakOf(const RecordPeaks& p, PeakKind kind, const std::string& path) {
  // Airblast takes the overpressure whatever the equipment; the equipment 106 refusal applies only
  // to the velocity peaks.
  if (kind == PeakKind::Airblast) return p.overpressure;
  if (p.equipment == 106)
    throw Error("\"" + path + "\": equipment 106, whose motion channels hold accelerations, not velocities");
  // A record with no vector sum gives 0 here, which the peak check below turns into "no motion
  // recorded".
  return kind == PeakKind::VectorSum ? p.vectorSum.value_or(0) : p.component;
}

}  // namespace

Events ResolveEvents(const BlastTable& table, const std::string& folder, PeakKind kind, const RecordReader& read,
                     const Progress& progress) {
  Events out;
  out.problems = table.problems;
  const size_t total = table.rows.size();
  size_t done = 0;
  for (const BlastRow& row : table.rows) {
    // Asked before each row with the count already done, so the first call is (0, total).
    if (progress && !progress(done, total)) {
      out.stopped = true;
      break;
    }
    ++done;
    BlastEvent e;
    e.line = row.line;
    e.file = row.file;
    e.location = row.location;
    e.date = row.date;
    e.distance = row.distance;
    e.charge = row.charge;
    // The scaling follows the kind: 100 m at 25 kg gives 100 / 5 = 20 for vibration, but 100 /
    // 2.92 ≈ 34.2 for airblast.
    e.scaledDistance = ScaledDistance(row.distance, row.charge, ScalingOf(kind));
    try {
      if (row.file.empty()) {
        // A peak the table gives is used only when the row names no record; with a file it is
        // ignored.
        const auto& given = kind == PeakKind::Airblast ? row.overpressure : row.ppv;
        if (!given) throw Error(kind == PeakKind::Airblast ? "no record (file) and no overpressure_pa"
                                                           : "no record (file) and no ppv_mm_s");
        e.peak = *given;
      } else {
        const std::filesystem::path f(row.file);
        // A relative record path is joined to the table's folder; an absolute path, or an empty
        // folder, keeps it as written.
        e.path = f.is_absolute() || folder.empty() ? row.file : (std::filesystem::path(folder) / f).string();
        const RecordPeaks p = read(e.path);
        e.peak = PeakOf(p, kind, e.path);
        // The table's date wins; the record's fills it only when the table leaves it empty.
        if (e.date.empty()) e.date = p.date;
        // Written as !(> 0) so a NaN peak is refused too.
        if (!(e.peak > 0))
          throw Error(kind == PeakKind::Airblast ? "\"" + e.path + "\": no overpressure recorded (peak 0)"
                                                 : "\"" + e.path + "\": no motion recorded (peak 0)");
      }
      // A charge of 0 gives an infinite scaled distance, which is refused here.
      if (!(e.scaledDistance > 0) || !std::isfinite(e.scaledDistance))
        throw Error("the scaled distance is not a number above 0");
      out.events.push_back(std::move(e));
    } catch (const std::exception& x) {
      // Any std::exception, including those the reader raises, ends as a problem on this row's
      // line.
      out.problems.push_back({row.line, x.what()});
    }
  }
  // The closing call reports (total, total) when the run was not stopped; its answer is ignored.
  if (progress && !out.stopped) progress(done, total);
  // Stable, so problems on the same line keep the order they were added in.
  std::stable_sort(out.problems.begin(), out.problems.end(),
                   [](const RowProblem& a, const RowProblem& b) { return a.line < b.line; });
  return out;
}

}  // namespace gvx::season
