// gvx report --blast: one record's report per blast, a page or two each.
#include "cli/BlastReportCommand.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "blastreport/BlastPages.h"
#include "blastreport/RecordReport.h"
#include "blastreport/SeasonReport.h"
#include "blasts/BlastTable.h"
#include "cli/BlastReportOptions.h"
#include "cli/Load.h"
#include "cli/Paths.h"
#include "cli/Terminal.h"
#include "common/Errors.h"
#include "common/TempFile.h"
#include "print/PdfFileJob.h"
#include "sitelaw/Events.h"
#include "sitelaw/TableStudy.h"
#include "standards/Verdicts.h"

namespace gvx::cli {

namespace {

using namespace blast;
using blastreport::RecordReport;

// Builds the option table of gvx report --blast on the first call and returns that same instance
// on every later call. Each row's take function writes into Options, and every word that is not an
// option is appended to records. Because words starting with a dash count as options, a record
// whose name starts with one has to follow "--".
const CommandLine<Options>& BlastLine() {
  static const CommandLine<Options> line{
      .command = "report",
      .preamble =
          "usage: gvx report --blast [options] RECORD... --pdf OUT.pdf\n"
          "\n"
          "Loads each record as the analysis window does and prints its blast report,\n"
          "one page (two at most) per record: the record's date, time, numbers and\n"
          "sensitivity, the blast's details (distance, largest charge per delay, scaled\n"
          "distances D/W^1/2 and D/W^1/3, location, instrument, calibration, who\n"
          "measured and who analysed: a blank to fill in when not given), the peaks of\n"
          "each channel as gvx info gives them with the peak acceleration and\n"
          "displacement of each velocity channel, the vector sum and the air\n"
          "overpressure in Pa and dB(L), the verdicts under the rules asked as gvx check\n"
          "gives them, the prediction of a site law, the chart of the first rule that\n"
          "has one, and the four traces.\n"
          "\n"
          "The details come from the row of the blasts table (--table) whose file is\n"
          "the record; the options below replace the table's for every record given.\n"
          "\n",
      .column = 22,
      .options =
          {
              {.names = "--blast", .label = nullptr, .help = "", .take = Set<Options, &Options::blast>},
              StandardRow(),
              {.names = "--table",
               .label = "--table BLASTS.csv",
               .help = "the blasts table gvx sitelaw reads: each record's details,\n"
                       "with the columns instrument, calibrated, measured_by,\n"
                       "analysed_by and notes; with 3 events or more, the site law\n"
                       "fitted as gvx sitelaw fits it predicts each record's peak",
               .values = 1,
               .take = Keep<Options, &Options::table>,
               .missing = "--table needs a file",
               .nonEmpty = true},
              {.names = "--distance",
               .label = "--distance M",
               .help = "metres from the blast to the seismograph",
               .values = 1,
               .take = TakeAbove0,
               .missing = "--distance needs a number"},
              {.names = "--charge",
               .label = "--charge KG",
               .help = "the largest charge per delay, kg",
               .values = 1,
               .take = TakeAbove0,
               .missing = "--charge needs a number"},
              TextRow("--location", "--location TEXT", "where the seismograph stood",
                      "--location needs a text"),
              TextRow("--instrument", "--instrument TEXT", "the seismograph's type and serial number",
                      "--instrument needs a text"),
              TextRow("--calibrated", "--calibrated DATE", "the date of its calibration certificate",
                      "--calibrated needs a text"),
              TextRow("--measured-by", "--measured-by TEXT", "the person and firm who took the reading",
                      "--measured-by needs a text"),
              TextRow("--analysed-by", "--analysed-by TEXT", "the person and firm who analysed it",
                      "--analysed-by needs a text"),
              TextRow("--notes", "--notes TEXT", "notes printed under the heading",
                      "--notes needs a text"),
              {.names = "--law",
               .label = "--law K,BETA",
               .help = "the site law PPV = K * SD^-BETA instead of the table's fit",
               .values = 1,
               .take = TakeLaw,
               .missing = "--law needs K,BETA: two numbers above 0 with points, separated by a comma"},
              MicrophoneRow(),
              PaperRow(),
              PdfRow(),
              LenientRow(),
              EndRow<Options>("--", "what follows is a record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A record that cannot be read is named on standard error and the others\n"
                  "are still reported (exit status 1; no PDF when none can be). Bad usage (an\n"
                  "unknown rule or paper size, a PDF over an input) gives 2, before anything\n"
                  "is written.\n",
      .argument = Append<Options, &Options::records>,
      .dashIsOption = true};
  return line;
}

// The details of a record: the table's row naming it, then what the options give.
BlastDetails DetailsFor(const Options& o, const std::deque<blasts::BlastRow>* rows, const std::string& folder,
                        const std::string& record) {
  // Starts from default details, so a record the table does not name, or a run with no table,
  // keeps every field blank unless an option fills it.
  BlastDetails d;
  // The first row whose non-empty file resolves, against the table's folder, to the same file as
  // the record supplies the details. Rows after it are not examined.
  if (rows)
    for (const blasts::BlastRow& row : *rows)
      if (!row.file.empty() && SameFile(sitelaw::RecordPath(folder, row.file), record)) {
        d = blastreport::DetailsOf(row);
        break;
      }
  // The options override the table for every record. A given distance or charge replaces the row's
  // value. A text replaces the row's only when it is not empty, so an empty --location keeps the
  // table's location.
  const BlastDetails& g = o.details;
  if (g.distance) d.distance = g.distance;
  if (g.charge) d.charge = g.charge;
  for (auto [given, field] : {std::pair{&g.location, &d.location}, {&g.instrument, &d.instrument},
                              {&g.calibrated, &d.calibrated}, {&g.measuredBy, &d.measuredBy},
                              {&g.analysedBy, &d.analysedBy}, {&g.notes, &d.notes}})
    if (!given->empty()) *field = *given;
  return d;
}

}  // namespace

// Only words before "--" count, since the words after it are records. The first --blast or
// --season found decides, so "--season T -- --blast" chooses the season report.
std::string BlastReportKind(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--blast" || a == "--season") return a;
  }
  return {};
}

int RunBlastReport(const std::vector<std::string>& args) {
  Options o;
  const CommandLine<Options>& line = BlastLine();
  // A negative status from the parser ends the run with 0. A positive one is the exit status it
  // chose.
  if (const int status = line.Parse(args, o)) return status < 0 ? 0 : status;
  if (o.records.empty()) return line.Usage("no record given");
  if (o.pdf.empty()) return line.Usage("--pdf is required");
  // The distance is each record's own: only the microphone is the same for all.
  const std::string missing = standards::MissingSettings(o.rules, {1.0, o.microphone});
  if (!missing.empty()) return line.Usage(missing);
  // Every file read goes into this list with its role: each record, the table, and each record the
  // table names. CheckOutput uses it to refuse a PDF path that would land on one of them, and each
  // is later passed to ProtectInput.
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const std::string& r : o.records) inputs.emplace_back(r, "record");
  if (o.table) inputs.emplace_back(*o.table, "table");

  std::optional<blasts::BlastTable> table;
  std::string folder;
  if (o.table) {
    try {
      // A table that cannot be read ends the run with 1 before any record is loaded.
      table = blasts::ReadBlastTable(*o.table);
    } catch (const FileError& e) {
      Diagnostic(kProgram, e.what());
      return 1;
    }
    // When the table's problems are refused, every problem is listed with its line, not only the
    // first, and nothing is reported.
    if (Refused(table->problems)) {
      for (const Problem& p : table->problems) Diagnostic(kProgram, *o.table + ": " + blasts::AtLine(p));
      return 1;
    }
    // File names in the table are resolved against the table's own folder, both here and in
    // DetailsFor.
    folder = std::filesystem::path(*o.table).parent_path().string();
    blasts::ForEachNamedFile(*table, [&](int, std::string_view file) {
      inputs.emplace_back(sitelaw::RecordPath(folder, file), "record of the table");
    });
  }
  // The output is checked only once the table's records are known, so none of them can be
  // overwritten either. Signal clean-up and input protection are set up only after the check
  // passes.
  if (const int status = CheckOutput(line, o, inputs)) return status;
  CleanUpOnSignal();
  for (const auto& input : inputs) ProtectInput(input.first);

  blastreport::ReportRequest request{o.rules, o.microphone, o.law};
  int status = 0;
  // The table's fitted law is used only when --law was not given. A fit that yields no law still
  // lets the reports be written, without a prediction, after its first message on standard error.
  if (!request.law && o.table) {
    sitelaw::StudyRequest study;
    study.path = *o.table;
    study.reading = o.lenient ? sitelaw::RecordReading::Lenient : sitelaw::RecordReading::Strict;
    try {
      const sitelaw::TableStudy s = sitelaw::StudyTable(study);
      request.law = s.law;
      if (!s.law && !s.fit.empty()) Diagnostic(kProgram, *o.table + ": no site law to predict with: " + s.fit.front().text);
    } catch (const FileError& e) {
      Diagnostic(kProgram, e.what());
      return 1;
    }
  }

  // Every record's numbers first, for the pages' count; each is read again to be drawn.
  std::vector<RecordReport> reports;
  std::vector<std::string> paths;
  blastreport::PageNumbers numbers;
  numbers.total = 0;
  for (const std::string& record : o.records) {
    try {
      // A record that fails to load or to be reported is named on standard error, sets the exit
      // status to 1 and is skipped, so the others are still reported.
      LoadOrThrow(record, o.lenient, kProgram);
      RecordReport r = blastreport::ReportLoadedRecord(
          record, DetailsFor(o, table ? &table->rows : nullptr, folder, record), request);
      // The verdicts' points are dropped right after each report is built, so holding many reports
      // does not keep thousands of points per rule. Reload brings the chart's points back for
      // drawing.
      Shorten(r);
      // The total must be known before the first page is drawn. For example, two records of one
      // and two pages give a total of 3.
      numbers.total += blastreport::BlastPageCount(r);
      reports.push_back(std::move(r));
      paths.push_back(record);
    } catch (const std::exception& e) {
      const std::string m = e.what();
      // The record's name is put in front only when the message does not already contain it, so it
      // never appears twice.
      Diagnostic(kProgram, m.find(record) == std::string::npos ? record + ": " + m : m);
      status = 1;
    }
  }
  // With no record readable, no PDF is written and the exit status is 1.
  if (reports.empty()) return 1;
  StartQtFixed();
  try {
    // A single record titles the PDF with its file name; several records give "Blast reports".
    PdfFileJob pdf(PdfFileOf(o, reports.size() == 1 ? Title(paths.front()) : "Blast reports"));
    for (size_t i = 0; i < reports.size(); ++i) {
      // Each record is loaded again just before its pages are drawn. The i == 0 flag marks the
      // first report of the document.
      Reload(reports[i], paths[i], o.lenient);
      blastreport::DrawBlastPages(pdf, i == 0, reports[i], o.paper, numbers);
    }
    pdf.End();
  } catch (const FileError& e) {
    Diagnostic(kProgram, e.what());
    return 1;
  } catch (const std::exception& e) {
    Diagnostic(kProgram, o.pdf + ": " + e.what());
    return 1;
  }
  // A PDF written while some records failed still exits with 1.
  return status;
}

}  // namespace gvx::cli
