#pragma once
// A blasts table studied, for the site-law window and gvx sitelaw alike: its
// records read (without losing the record the analysis window holds), the
// events, the law, and the texts of the events' table.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "blasts/BlastTable.h"
#include "common/Problem.h"
#include "sitelaw/Events.h"
#include "sitelaw/SiteLaw.h"

namespace gvx::sitelaw {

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

// How the records of a table are read.
enum class RecordReading {
  // As the site-law window reads them: a record whose header fields fell
  // back to defaults is left out; the record the analysis window holds is
  // kept meanwhile (KeptRecord).
  Window,
  // As gvx reads them: such a record is left out, naming --lenient, and so
  // is a record whose velocities are not finite numbers.
  Strict,
  // As gvx --lenient reads them: such a record is read with its defaults,
  // said in the events' readNotes; infinite velocities are still left out.
  Lenient,
};

// Reads the record at `path` with the analysis reader and gives its peaks.
// Raises gvx::Error naming the file when it cannot be read, has no samples
// to show, or (but for Lenient) was read with header fields that fell back
// to defaults; what it says of a record read all the same joins `notes`.
// Overwrites the analysis state's record: keep it with a KeptRecord.
RecordPeaks ReadRecordPeaks(const std::string& path, RecordReading reading, Problems& notes);

// A study of a blasts table, as the window and gvx sitelaw ask for it.
struct StudyRequest {
  std::string path;  // the table; its records are read relative to its folder
  PeakKind kind = PeakKind::Component;
  double confidence = 0.95;
  RecordReading reading = RecordReading::Window;
  std::optional<SiteLaw> law;  // a law given: nothing is fitted
  // When given, gives the records' peaks instead of reading them (`reading`
  // is then unused): a caller that has read them already.
  RecordReader read;
  // Shown the table once read, before any record is: returning false stops
  // the study there (events.stopped, no law).
  std::function<bool(const blasts::BlastTable&)> beforeRecords;
};

struct TableStudy {
  // About the table as a whole: why it cannot be used (Refused; nothing else
  // is then read), or that its numbers take a decimal comma (Note).
  Problems table;
  Events events;  // the usable events, the rows left out and named
  std::optional<SiteLaw> law;  // the law given, or fitted
  Problems fit;   // why no law was fitted (Refused), when none was
};

// Reads the table and its records, told to `progress` record by record, and
// fits the law at the confidence asked (unless one is given). A reading
// stopped gives no law (events.stopped). Raises FileError when the table
// cannot be opened or read.
TableStudy StudyTable(const StudyRequest& request, const Progress& progress = {});

// The cells of an event's row: record ("(mm/s given)" for a peak the table
// gives), distance m, charge kg, SD, peak, predicted, bound ("-" without a
// bound, or for a value that is not a finite number above 0); numbers as gvx
// sitelaw writes them.
using EventCells = std::array<std::string, 7>;
EventCells CellsOf(const BlastEvent& event, const SiteLaw& law, PeakKind kind);

// A number of the events' table with its decimals (Shown), "-" for one that
// is not a finite number above 0.
std::string ValueCell(double v, int decimals);

}  // namespace gvx::sitelaw
