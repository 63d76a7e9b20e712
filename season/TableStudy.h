#pragma once
// A blasts table studied for the site-law window: its records read without
// losing the record the analysis window holds, the events, the law, and the
// texts of the events' table.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "season/Events.h"
#include "season/SiteLaw.h"

namespace gvx::season {

// Sets aside what the analysis reader writes into the analysis state (the
// loaded record's header values and its four channels) and puts it back when
// it goes, so other records can be read through the same reader in between.
// The analyses computed from the loaded record are not touched.
class KeptRecord {
 public:
  KeptRecord();
  ~KeptRecord();
  KeptRecord(const KeptRecord&) = delete;
  KeptRecord& operator=(const KeptRecord&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// Reads the record at `path` with the analysis reader and gives its peaks,
// as gvx sitelaw takes them. Raises gvx::Error naming the file when it
// cannot be read, has no samples to show, or was read with header fields
// that fell back to defaults (its velocities could not be trusted).
// Overwrites the analysis state's record: keep it with a KeptRecord.
RecordPeaks ReadRecordPeaks(const std::string& path);

// A table as the window shows it.
struct TableStudy {
  std::string error;   // why the table cannot be used at all; the rest is then empty
  Events events;       // the usable events and the rows left out
  std::optional<SiteLaw> law;
  std::string noFit;   // why there is no law, when there is none
};

// Reads the table at `path` and its records (relative to the table's folder;
// the analysis state's record is kept), told to `progress` record by record,
// and fits the law at `confidence`. A reading stopped by `progress` gives no
// law (events.stopped).
TableStudy StudyTable(const std::string& path, PeakKind kind, double confidence, const Progress& progress = {});

// The cells of an event's row: record ("(mm/s given)" for a peak the table
// gives), distance m, charge kg, SD, peak, predicted, bound ("-" without a
// bound, or for a value that is not a finite number above 0); numbers as gvx
// sitelaw writes them.
using EventCells = std::array<std::string, 7>;
EventCells CellsOf(const BlastEvent& event, const SiteLaw& law, PeakKind kind);

// A number of the events' table with its decimals (Shown), "-" for one that
// is not a finite number above 0.
std::string ValueCell(double v, int decimals);

}  // namespace gvx::season
