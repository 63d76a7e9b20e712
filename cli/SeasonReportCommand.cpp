// gvx report --season: a season's summary, season lines and site law, then
// each blast's report, its records read in worker processes.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "blastreport/BlastPages.h"
#include "blastreport/RecordReport.h"
#include "blastreport/ReportJson.h"
#include "blastreport/SeasonReport.h"
#include "blasts/BlastTable.h"
#include "cli/BlastReportCommand.h"
#include "cli/BlastReportOptions.h"
#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "cli/Terminal.h"
#include "cli/Workers.h"
#include "common/Errors.h"
#include "common/TempFile.h"
#include "print/PdfFileJob.h"
#include "sitelaw/Events.h"
#include "standards/Verdicts.h"

namespace gvx::cli {

namespace {

using namespace blast;
using blastreport::RecordReport;

// Built once and kept for the process. Bare words are refused because every record comes from the
// table, and --season may be given only once.
const CommandLine<Options>& SeasonLine() {
  static const CommandLine<Options> line{
      .command = "report",
      .preamble =
          "usage: gvx report --season BLASTS.csv --standard NAMES [options] --pdf OUT.pdf\n"
          "\n"
          "Prints a season's report from its blasts table (the table gvx sitelaw reads,\n"
          "with the optional columns instrument, calibrated, measured_by, analysed_by\n"
          "and notes): first the summary, one row per blast (date, record, location,\n"
          "distance, charge, scaled distance, peak, frequency, vector sum, air dB(L)\n"
          "and the verdict under each rule), the season lines of the season rules per\n"
          "calendar year as gvx check gives them, and the site law fitted as gvx\n"
          "sitelaw fits it, with its chart and the charges per delay at the table's\n"
          "distances for the strictest limit the verdicts met; then each blast's\n"
          "report as gvx report --blast prints it. The records are read as gvx check\n"
          "reads them, with a line telling how far it has gone on a terminal.\n"
          "\n",
      .column = 22,
      .options =
          {
              {.names = "--season",
               .label = nullptr,
               .help = "",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 if (o.season) return "one table at a time";
                 o.season = v[0];
                 return {};
               },
               .missing = "--season needs a blasts table",
               .nonEmpty = true},
              StandardRow(),
              MicrophoneRow(),
              PaperRow(),
              {.names = "-j",
               .label = "-j N",
               .help = "read N records at once in worker processes (default:\n"
                       "the number of processors)",
               .values = 1,
               .take = TakeJobs<Options>,
               .missing = kJobsRefusal,
               .joined = true},
              PdfRow(),
              LenientRow(),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A row that cannot be used (a record that cannot be read, a missing\n"
                  "number) is named on standard error with its line and shown in the summary\n"
                  "as such: exit status 1, the other rows are still reported. Bad usage (an\n"
                  "unknown rule or paper size, a table that cannot be read or names no\n"
                  "record, a PDF over the table or a record) gives 2, before anything is\n"
                  "written.\n",
      .argument = [](Options&, const std::string& word, bool) {
        return "unexpected '" + word + "' (the records come from the table)";
      },
      .dashIsOption = true};
  return line;
}

}  // namespace

// Runs the steps in order. Options and the table are checked first (status 2), then the PDF is
// checked against every input. Next come the table's problems, the records read in workers, and
// their results folded into the rows. Last, every page is drawn into one PDF. A row that cannot be
// used sets status 1, but the other rows are still reported.
int RunSeasonReport(const std::vector<std::string>& args) {
  Options o;
  const CommandLine<Options>& line = SeasonLine();
  // Help gives -1, which becomes the exit status 0.
  if (const int status = line.Parse(args, o)) return status < 0 ? 0 : status;
  if (!o.season) return line.Usage("no blasts table given (--season BLASTS.csv)");
  if (o.rules.empty()) return line.Usage("no rule given (--standard NAME)");
  if (o.pdf.empty()) return line.Usage("--pdf is required");
  // MissingSettings names what the chosen rules need that the options do not give. Any such text
  // is bad usage.
  const std::string missing = standards::MissingSettings(o.rules, {1.0, o.microphone});
  if (!missing.empty()) return line.Usage(missing);
  const std::string& tablePath = *o.season;

  blastreport::SeasonStart start;
  // A table that cannot be read counts as bad usage (status 2), not as an error.
  try {
    start = blastreport::StartSeason(tablePath, o.rules);
  } catch (const FileError& e) {
    return line.Usage(e.what());
  }
  // A table refused as a whole is reported with the text of its first problem.
  if (Refused(start.table)) return line.Usage(tablePath + ": " + start.table.front().text);
  if (start.records == 0) return line.Usage(tablePath + ": the table names no record");
  blastreport::SeasonReport& season = start.season;
  // Lists the inputs the PDF must not land on: the table and each row's record. A row's own path
  // is used when it has one; otherwise its file name is resolved by RecordPath against the table's
  // folder. Each record is labelled with its line in the table.
  std::vector<std::pair<std::string, std::string>> inputs = {{tablePath, "table"}};
  for (const blastreport::SummaryRow& row : season.rows)
    if (!row.path.empty() || !row.file.empty())
      inputs.emplace_back(row.path.empty() ? sitelaw::RecordPath(std::filesystem::path(tablePath).parent_path().string(),
                                                                 row.file)
                                           : row.path,
                          "record of line " + std::to_string(row.line) + " of the table");
  if (const int status = CheckOutput(line, o, inputs)) return status;
  CleanUpOnSignal();
  for (const auto& input : inputs) ProtectInput(input.first);

  int status = 0;
  // Every table problem is printed, but only rows that carry a problem set status 1 here.
  for (const Problem& p : start.table) Diagnostic(kProgram, tablePath + ": " + blasts::AtLine(p));
  for (const blastreport::SummaryRow& row : season.rows)
    if (!row.problem.empty()) {
      Diagnostic(kProgram, tablePath + ": line " + std::to_string(row.line) + ": " + row.problem);
      status = 1;
    }

  // Each record's numbers in worker processes, handed back as JSON.
  std::vector<blastreport::SummaryRow*> read;
  // Only rows with a path are handed to the workers. A row with only a file name gets no report.
  for (blastreport::SummaryRow& row : season.rows)
    if (!row.path.empty()) read.push_back(&row);
  const blastreport::ReportRequest request{o.rules, o.microphone, std::nullopt};
  std::vector<std::string> results;
  {
    // The progress line lives only inside this block, so it is gone before any page is drawn.
    ProgressLine progress(kProgram, "records");
    // Each worker loads one record and keeps its report as JSON. On failure it keeps the message
    // with a leading '!' and returns 1. results receives each kept string at the record's index,
    // and the record's path is its subject.
    const auto statuses = RunInWorkers(
        read.size(), o.jobs > 0 ? o.jobs : AvailableProcessors(),
        [&](size_t i) {
          const blastreport::SummaryRow& row = *read[i];
          try {
            LoadOrThrow(row.path, o.lenient, kProgram);
            RecordReport r = blastreport::ReportLoadedRecord(row.file, row.details, request);
            KeepRecordResult(blastreport::ReportToJson(r));
            return 0;
          } catch (const std::exception& e) {
            const std::string m = e.what();
            // The path is added only when the message does not already contain it. For example,
            // "cannot open" becomes "a.dat: cannot open".
            const std::string said = m.find(row.path) == std::string::npos ? row.path + ": " + m : m;
            Diagnostic(kProgram, tablePath + ": line " + std::to_string(row.line) + ": " + said);
            KeepRecordResult("!" + said);
            return 1;
          }
        },
        [&](size_t i) { return read[i]->path; }, kProgram, nullptr, &results, &progress);
    for (size_t i = 0; i < read.size(); ++i) {
      blastreport::SummaryRow& row = *read[i];
      if (statuses[i] != 0) status = 1;
      // A leading '{' marks a JSON report, and a leading '!' marks a worker's message, which is
      // kept without the '!'. An empty result gets a general problem text.
      if (!results[i].empty() && results[i][0] == '{') {
        try {
          row.report = blastreport::ReportFromJson(results[i]);
          // The row's file name is put on the parsed report.
          row.report->file = row.file;
          continue;
        } catch (const std::exception& e) {
          row.problem = e.what();
        }
      } else {
        row.problem = results[i].empty() ? std::string("the record could not be read") : results[i].substr(1);
      }
      status = 1;
      // A failed entry is freed at once. The whole vector is freed after the loop, so no JSON is
      // held while the pages are drawn.
      std::string().swap(results[i]);
    }
    std::vector<std::string>().swap(results);
  }
  // Rows whose date gives no year are named on standard error and set status 1.
  for (const blastreport::SummaryRow* row : blastreport::RowsWithoutYear(season)) {
    Diagnostic(kProgram, row->path + ": no readable date (line 3): left out of the season");
    status = 1;
  }
  // Runs only after every report is in its row and the rows without a year are named.
  blastreport::CompleteSeason(season);

  StartQtFixed();
  try {
    blastreport::PageNumbers numbers;
    // The total page count is known before the first page is drawn: the season's pages plus each
    // reported blast's pages.
    numbers.total = blastreport::SeasonPageCount(season, o.paper);
    for (const blastreport::SummaryRow& row : season.rows)
      if (row.report) numbers.total += blastreport::BlastPageCount(*row.report);
    PdfFileJob pdf(PdfFileOf(o, Title(tablePath)));
    blastreport::DrawSeasonPages(pdf, season, o.paper, numbers);
    for (blastreport::SummaryRow& row : season.rows) {
      if (!row.report) continue;
      // Reload runs just before a blast's pages are drawn, and Shorten runs right after them.
      Reload(*row.report, row.path, o.lenient);
      blastreport::DrawBlastPages(pdf, false, *row.report, o.paper, numbers);
      Shorten(*row.report);
    }
    // Ends the PDF job once the season pages and every blast's pages are drawn.
    pdf.End();
  } catch (const FileError& e) {
    // A FileError's text is printed as it is. Any other exception below gets the PDF's path put
    // before its message.
    Diagnostic(kProgram, e.what());
    return 1;
  } catch (const std::exception& e) {
    Diagnostic(kProgram, o.pdf + ": " + e.what());
    return 1;
  }
  return status;
}

}  // namespace gvx::cli
