#pragma once
// The events of a site law: the table's rows with the peaks of their records.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blasts/BlastTable.h"
#include "common/Problem.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/RecordPeaks.h"
#include "sitelaw/SiteLaw.h"

namespace gvx::sitelaw {

using blasts::BlastRow;
using blasts::BlastTable;
using blasts::kListedProblems;

// Which peak of a record stands for the event.
enum class PeakKind {
  Component,  // the largest peak of the three velocity channels
  VectorSum,  // the peak vector sum
  Airblast,   // the overpressure peak, Pa (scaled by the cube root of the charge)
};

inline Scaling ScalingOf(PeakKind kind) {
  return kind == PeakKind::Airblast ? Scaling::CubeRoot : Scaling::SquareRoot;
}

struct BlastEvent {
  int line = 0;
  std::string file;      // as the table writes it; empty for a peak given in the table
  std::string path;      // the record's path as read (relative to the table's folder)
  std::string location;
  std::string date;      // the table's, else the record's
  double distance = 0;   // m
  double charge = 0;     // kg per delay
  double scaledDistance = 0;
  double peak = 0;       // mm/s, or Pa for airblast
  // The scaled distance's precision owed to the digits the table gives the
  // distance and to those of the charge: half a unit of each, relative, as
  // it carries into the scaled distance (see FitSiteLaw).
  double sdResolutionDistance = 0, sdResolutionCharge = 0;
};

// Loads a record and gives its peaks; raises gvx::Error naming the file when
// it cannot be used. What it says of a record it reads all the same (fields
// read with defaults) it adds to `notes`.
using RecordReader = std::function<RecordPeaks(const std::string& path, Problems& notes)>;
// Told after each record read (done, total); returning false stops the reading.
using Progress = std::function<bool(size_t done, size_t total)>;

struct Events {
  std::vector<BlastEvent> events;
  // Rows left out (BadValue, Unreadable), by line (the first kListedProblems).
  Problems problems;
  size_t problemsUnlisted = 0;       // rows left out beyond them
  // Rows named without being left out, or skipped on purpose, by line: rows
  // of empty fields (Empty), a record file that another row names too
  // (Repeat when the row is skipped as the same blast, else Note).
  Problems notes;
  // What the reader said of records it read all the same, in the order read,
  // each at its row's line.
  Problems readNotes;
  bool stopped = false;              // the progress callback asked to stop
};

// A record's path as a table names it: relative to the table's folder.
std::string RecordPath(const std::string& folder, std::string_view file);

// The usable events of the table's rows, each record read with `read`
// (relative paths from `folder`); rows that cannot be used join `problems`,
// after the table's own. A record file that an earlier row names too (the
// same path, a link to it, the same device and inode) is named in `notes`:
// with the same distance and charge the row is the same blast, one event,
// and it is skipped; with another distance or charge both rows stay events.
Events ResolveEvents(const BlastTable& table, const std::string& folder, PeakKind kind, const RecordReader& read,
                     const Progress& progress = {});
// The same, letting go of each row once it is an event or a problem, so a
// long table and its events are not held whole at once. `table` is left
// without rows.
Events ResolveEvents(BlastTable&& table, const std::string& folder, PeakKind kind, const RecordReader& read,
                     const Progress& progress = {});

// The law fitted to the events, at the precision their table gives the
// scaled distances (FitSiteLaw). A distance or a charge that every event
// shares scales every scaled distance alike: its precision cannot make them
// one, and it is not counted.
LawFit FitEvents(const std::vector<BlastEvent>& events, double confidence);

// The events whose peak on the law, or on its bound, is not a finite number
// above 0 (an extreme law, or a scaled distance far from the others): each
// named by line (BadValue); the rows stay, and the formatters show such a
// value as "-" (null in JSON).
Problems ValuesBeyondNumbers(const std::vector<BlastEvent>& events, const SiteLaw& law);

}  // namespace gvx::sitelaw
