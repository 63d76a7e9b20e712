/*
 * Turns the rows of a blast table into events for the site law. A row's peak comes either from the
 * table itself or from a record file read through the caller's reader, and a row that cannot be
 * used becomes a problem instead of an event. Resolve walks the rows in order and remembers the
 * first row naming each record file: a later row naming the same file is skipped as the same blast
 * or kept with a note. FitEvents passes the events' scaled distances, peaks and precisions to
 * FitSiteLaw, and ValuesBeyondNumbers names the events whose law or bound peak cannot be shown.
 */
#include "sitelaw/Events.h"

#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "common/FileIdentity.h"
#include "records/Equipment.h"

namespace gvx::sitelaw {

namespace {

// The peak of a record for the kind asked; none, and why, when it has none.
std::optional<double> PeakOf(const RecordPeaks& p, PeakKind kind, const std::string& path, std::string& why) {
  // Airblast takes the overpressure whatever the equipment; only the velocity kinds refuse
  // equipment whose motion channels hold accelerations.
  if (kind == PeakKind::Airblast) return p.overpressure;
  if (HoldsAccelerations(p.equipment)) {
    why = "\"" + path + "\": equipment 106, whose motion channels hold accelerations, not velocities";
    return std::nullopt;
  }
  // A record without a vector sum gives 0 here, and Resolve then leaves the row out as "no motion
  // recorded".
  return kind == PeakKind::VectorSum ? p.vectorSum.value_or(0) : p.component;
}

// What tells one file from another: its device and inode, or, when it
// cannot be reached, its path made absolute and plain.
std::pair<std::pair<dev_t, ino_t>, std::string> FileKey(const std::string& path) {
  // With a device and inode the path part is empty, so a link and the file it points to give the
  // same key. Otherwise the normalised absolute path stands for the file, beside a zero device and
  // inode.
  if (const auto id = FileIdentity(path)) return {*id, {}};
  std::error_code ec;
  // The error_code form of absolute does not throw when the path cannot be made absolute.
  return {{0, 0}, std::filesystem::absolute(path, ec).lexically_normal().string()};
}

}  // namespace

std::string RecordPath(const std::string& folder, std::string_view file) {
  const std::filesystem::path f(file);
  // An absolute name, or an empty folder, is kept as written; otherwise "a/b.dat" under the folder
  // "/data" gives "/data/a/b.dat".
  return f.is_absolute() || folder.empty() ? std::string(file) : (std::filesystem::path(folder) / f).string();
}

namespace {

// One routine for both: `consume` lets go of each row once it is done with.
Events Resolve(const BlastTable& table, const std::string& folder, PeakKind kind, const RecordReader& read,
               const Progress& progress, BlastTable* consume) {
  Events out;
  out.problems = table.problems;
  out.problemsUnlisted = table.problemsUnlisted;
  out.notes = table.notes;
  auto leaveOut = [&](ProblemKind problemKind, int line, std::string why) {
    if (out.problems.size() < kListedProblems)
      out.problems.push_back({problemKind, line, std::move(why)});
    else
      ++out.problemsUnlisted;
  };
  // The first row of each record file: its distance and charge.
  std::map<std::pair<std::pair<dev_t, ino_t>, std::string>, std::pair<int, std::pair<double, double>>> first;
  // The charge's relative precision carries into the scaled distance through the root it is taken
  // to. D/W^1/2 takes half of it and D/W^1/3 a third, so a charge known to 1 % moves the scaled
  // distance by 0.5 % or by about 0.33 %.
  const double root = kind == PeakKind::Airblast ? 1.0 / 3 : 0.5;
  const size_t total = table.rows.size();
  out.events.reserve(total);
  size_t done = 0;
  for (size_t k = 0; k < total; ++k) {
    // Progress is asked before each row. A stop leaves the rows not yet reached unread; with
    // consume, they are dropped by the clear at the end.
    if (progress && !progress(done, total)) {
      out.stopped = true;
      break;
    }
    // When consuming, the current row is always the front, because every earlier turn popped its
    // own row.
    const BlastRow& row = consume ? consume->rows.front() : table.rows[k];
    // Let go of the row at the end of its turn, however it ends.
    struct Done {
      BlastTable* table;
      size_t done;
      // Runs on every way out of the turn, continue included, so each row is popped once. done is
      // the count of rows begun, counting from 1, so malloc_trim runs once every 2^18 rows.
      ~Done() {
        if (!table) return;
        table->rows.pop_front();
#if defined(__GLIBC__)
        // The rows' memory goes back to the system as they go: kept by the
        // allocator, it would stay beside the events made of them.
        if (done % (1u << 18) == 0) malloc_trim(0);
#endif
      }
    } letGo{consume, done + 1};
    ++done;
    BlastEvent e;
    e.line = row.line;
    e.file = row.file;
    e.location = row.location;
    e.date = row.date;
    e.distance = row.distance;
    e.charge = row.charge;
    e.scaledDistance = ScaledDistance(row.distance, row.charge, ScalingOf(kind));
    e.sdResolutionDistance = row.distanceResolution;
    e.sdResolutionCharge = root * row.chargeResolution;
    // A row without a record file must give its peak in the table: ppv for the velocity kinds,
    // overpressure for airblast.
    if (row.file.empty()) {
      const auto& given = kind == PeakKind::Airblast ? row.overpressure : row.ppv;
      if (!given) {
        leaveOut(ProblemKind::BadValue, row.line,
                 kind == PeakKind::Airblast ? "no record (file) and no overpressure_pa" : "no record (file) and no ppv_mm_s");
        continue;
      }
      e.peak = *given;
    } else {
      e.path = RecordPath(folder, row.file);
      // try_emplace stores the line, distance and charge of the first row only. A later row with
      // the same key leaves them as they are and gets fresh false.
      const auto [at, fresh] = first.try_emplace(FileKey(e.path), row.line, std::make_pair(row.distance, row.charge));
      if (!fresh) {
        const auto& [line, dw] = at->second;
        const std::string on = "the record \"" + e.path + "\" is on line " + std::to_string(line) + " too";
        // Exact double comparison: 25 and 25.0 parse equal, but any difference in the parsed
        // values keeps both rows.
        if (dw.first == row.distance && dw.second == row.charge) {
          out.notes.push_back(
              {ProblemKind::Repeat, row.line, on + ", at the same distance and charge: one blast, counted once"});
          continue;
        }
        out.notes.push_back({ProblemKind::Note, row.line, on + ", at another distance or charge: both rows kept"});
      }
      RecordPeaks p;
      Problems said;
      std::optional<std::string> unread;
      // Any std::exception from the reader becomes an Unreadable problem for this row, and the
      // rows after it are still resolved.
      try {
        p = read(e.path, said);
      } catch (const std::exception& x) {
        unread = x.what();
      }
      // What the reader said of a record stands even when it then refused it.
      for (Problem& n : said) out.readNotes.push_back({n.kind, row.line, std::move(n.text)});
      if (unread) {
        leaveOut(ProblemKind::Unreadable, row.line, std::move(*unread));
        continue;
      }
      std::string why;
      const std::optional<double> peak = PeakOf(p, kind, e.path, why);
      if (!peak) {
        leaveOut(ProblemKind::Unreadable, row.line, std::move(why));
        continue;
      }
      e.peak = *peak;
      // A date given in the table wins over the record's.
      if (e.date.empty()) e.date = p.date;
      // A peak of 0 or NaN fails this test and is reported as no motion or no overpressure.
      // Infinities and subnormals pass it and reach the Usable test below.
      if (!(e.peak > 0)) {
        leaveOut(ProblemKind::Unreadable, row.line,
                 kind == PeakKind::Airblast ? "\"" + e.path + "\": no overpressure recorded (peak 0)"
                                            : "\"" + e.path + "\": no motion recorded (peak 0)");
        continue;
      }
      if (!Usable(e.peak)) {
        leaveOut(ProblemKind::Unreadable, row.line, "\"" + e.path + "\": the peak is not a finite number above 0");
        continue;
      }
    }
    // Checked for table peaks and record peaks alike. A scaled distance that is 0, subnormal,
    // infinite or NaN leaves the row out.
    if (!Usable(e.scaledDistance)) {
      leaveOut(ProblemKind::BadValue, row.line, "the scaled distance is not a finite number above 0");
      continue;
    }
    out.events.push_back(std::move(e));
  }
  // Once every row is visited, done equals total, so the caller hears 100 %; after a stop it hears
  // nothing more.
  if (progress && !out.stopped) progress(done, total);
  const auto byLine = [](const Problem& a, const Problem& b) { return a.line < b.line; };
  // The sort is stable, so on a shared line the table's own problems stay ahead of those added
  // here.
  std::stable_sort(out.problems.begin(), out.problems.end(), byLine);
  std::stable_sort(out.notes.begin(), out.notes.end(), byLine);
  // Rows left behind by a stop are dropped too, so a moved table always ends without rows.
  if (consume) consume->rows.clear();
  return out;
}

}  // namespace

Events ResolveEvents(const BlastTable& table, const std::string& folder, PeakKind kind, const RecordReader& read,
                     const Progress& progress) {
  return Resolve(table, folder, kind, read, progress, nullptr);
}

Events ResolveEvents(BlastTable&& table, const std::string& folder, PeakKind kind, const RecordReader& read,
                     const Progress& progress) {
  // The same table is both the source and consume. Resolve reads it through consume->rows.front(),
  // not rows[k], because its front rows are popped as it goes.
  return Resolve(table, folder, kind, read, progress, &table);
}

LawFit FitEvents(const std::vector<BlastEvent>& events, double confidence) {
  bool oneDistance = true, oneCharge = true;
  for (const BlastEvent& e : events) {
    oneDistance = oneDistance && e.distance == events.front().distance;
    oneCharge = oneCharge && e.charge == events.front().charge;
  }
  std::vector<double> sd, peak, resolution;
  sd.reserve(events.size());
  peak.reserve(events.size());
  resolution.reserve(events.size());
  for (const BlastEvent& e : events) {
    sd.push_back(e.scaledDistance);
    peak.push_back(e.peak);
    // A distance or charge shared by every event counts for 0 here. For example, events all at 100
    // m with varied charges carry only the charge's precision.
    resolution.push_back((oneDistance ? 0 : e.sdResolutionDistance) + (oneCharge ? 0 : e.sdResolutionCharge));
  }
  return FitSiteLaw(sd, peak, confidence, resolution);
}

Problems ValuesBeyondNumbers(const std::vector<BlastEvent>& events, const SiteLaw& law) {
  Problems rows;
  for (const BlastEvent& e : events) {
    // The law's peak is tested first, so an event is named once, for the law, even when its bound
    // is unusable too. Bound is dereferenced only for a fitted law, where it always has a value.
    const char* what = !Usable(Predicted(law, e.scaledDistance)) ? "the peak on the law"
                       : law.fitted && !Usable(*Bound(law, e.scaledDistance)) ? "the peak on the bound"
                                                                                : nullptr;
    if (what) rows.push_back({ProblemKind::BadValue, e.line, std::string(what) + " is not a finite number above 0: shown as -"});
  }
  return rows;
}

}  // namespace gvx::sitelaw
