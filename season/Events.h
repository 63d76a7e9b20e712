#pragma once
// The events of a site law: the table's rows with the peaks of their records.
#include <functional>
#include <string>
#include <vector>

#include "season/BlastTable.h"
#include "season/ChargeDesign.h"
#include "season/RecordPeaks.h"

namespace gvx::season {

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
};

// Loads a record and gives its peaks; raises gvx::Error naming the file when
// it cannot be used.
using RecordReader = std::function<RecordPeaks(const std::string& path)>;
// Told after each record read (done, total); returning false stops the reading.
using Progress = std::function<bool(size_t done, size_t total)>;

struct Events {
  std::vector<BlastEvent> events;
  std::vector<RowProblem> problems;  // rows left out, by line
  bool stopped = false;              // the progress callback asked to stop
};

// The usable events of the table's rows, each record read with `read`
// (relative paths from `folder`); rows that cannot be used join `problems`,
// after the table's own.
Events ResolveEvents(const BlastTable& table, const std::string& folder, PeakKind kind, const RecordReader& read,
                     const Progress& progress = {});

}  // namespace gvx::season
