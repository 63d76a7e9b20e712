// gvx report: the printed report of one view of a record (a one-page A4 PDF), and the blast and season reports.
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "analyses/Commands.h"
#include "cli/BlastReportCommand.h"
#include "cli/ChartFiles.h"
#include "cli/CommandLine.h"
#include "cli/FilterBand.h"
#include "cli/Paths.h"
#include "cli/Load.h"
#include "cli/SequenceNote.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "cli/ViewPrograms.h"
#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "print/MemoFile.h"
#include "print/PrintView.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "views/AfficheInfos.h"
#include "views/ViewKinds.h"

namespace gvx::cli {

namespace {


// Holds the options of a single-view report. The memo is first only a file name; ParseArguments
// reads its lines into memo after every usage check has passed. The page resolution is 600 dpi
// unless --dpi replaces it.
struct Options {
  std::string enregistrement;
  int32_t kind = 0;
  std::string pdf;
  // Set only when --memo is given. RunReport copies it into the panel's Memo1 before the view is
  // prepared.
  std::optional<std::vector<std::string>> memo;
  std::optional<std::string> fichierMemo;
  std::optional<std::string> tmin, tmax;
  std::string finf = "1", fsup = "30";
  std::optional<std::string> sequence;
  std::optional<std::string> sortie;
  int32_t dpi = 600;
  bool tolerant = false;  // --lenient
  std::optional<int32_t> view;  // --view, before it is checked
  ComplianceOptions compliance;  // --standard, --distance, --microphone
};

using Words = std::vector<std::string>;

// Built once and kept for the process. The --blast and --season forms never reach this table,
// because RunReport hands them to their own commands first.
const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "report",
      .preamble = "usage: gvx report RECORD --view KIND --pdf OUT.pdf [options]\n"
                  "       gvx report --blast [options] RECORD... --pdf OUT.pdf\n"
                  "       gvx report --season BLASTS.csv --standard NAMES [options] --pdf OUT.pdf\n"
                  "\n"
                  "Loads the record as the analysis window does, runs the command of the view\n"
                  "and writes its printed report, one A4 portrait page, to a PDF file. The\n"
                  "commands write their files as usual, next to the record (or into --out DIR).\n"
                  "With --blast, the blast report of each record; with --season, a season's\n"
                  "report from its blasts table (gvx report --blast --help and gvx report\n"
                  "--season --help tell more).\n"
                  "\n",
      .column = 21,
      .options =
          {
              ViewRow<Options>(),
              ComplianceRow<Options>(),
              FileRow<Options, &Options::pdf>("--pdf", "--pdf OUT.pdf",
                                              "the report to write, replaced whole or left as it was\n"
                                              "(a link: its target); a device, a FIFO or - (standard\n"
                                              "output) is written directly; never an input file",
                                              "--pdf needs a file name"),
              {.names = "--memo",
               .label = "--memo FILE",
               .help = "the blast information: the first five lines of FILE\n"
                       "(default: the five preset lines to complete)",
               .values = 1,
               .take = Keep<Options, &Options::fichierMemo>,
               .missing = "--memo needs a file",
               .nonEmpty = true},
              {.names = "--tmin --tmax",
               .label = "--tmin T, --tmax T",
               .help = "time window in seconds instead of the whole record;\n"
                       "a point or the user's decimal separator",
               .values = 1,
               .take = [](Options& o, const std::string& a, const Words& v) -> std::string {
                 // An empty word list and text that does not read as a number after TimeText get
                 // the same message. The parsed t is dropped, and the TimeText form is kept as
                 // text.
                 double t = 0;
                 if (v.empty() || !TryStrToFloat(TimeText(v[0]), t)) return a + " needs a time in seconds";
                 (a == "--tmin" ? o.tmin : o.tmax) = TimeText(v[0]);
                 return {};
               },
               .missing = nullptr},
              {.names = "--filter",
               .label = "--filter LOW HIGH",
               .help = "band of the filtered view in whole Hz (default 1 30)",
               .values = 2,
               .take = TakeBand<Options>,
               .missing = "--filter needs LOW and HIGH in whole Hz"},
              {.names = "--simulate",
               .label = "--simulate SEQUENCE",
               .help = "firing-sequence file, required by the simulated view",
               .values = 1,
               .take = Keep<Options, &Options::sequence>,
               .missing = "--simulate needs a firing-sequence file",
               .nonEmpty = true},
              {.names = "--out",
               .label = "--out DIR",
               .help = "write the commands' files into the folder DIR",
               .values = 1,
               .take = Keep<Options, &Options::sortie>,
               .missing = "--out needs a folder",
               .nonEmpty = true},
              {.names = "--dpi",
               .label = "--dpi N",
               .help = "resolution of the page, 72 to 4800 (default 600)",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) {
                 // Accepts integers from 72 to 4800. For example, "300" passes, while "50", "5000"
                 // and "300.5" are refused with one message.
                 const bool usable = TryStrToInt(v[0], o.dpi) && o.dpi >= 72 && o.dpi <= 4800;
                 return std::string(usable ? "" : "--dpi needs 72 to 4800");
               },
               .missing = "--dpi needs 72 to 4800"},
              SwitchRow<Options, &Options::tolerant>("--lenient", kLenientHelp),
              EndRow<Options>("--", "ends the options: what follows is the record"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "Errors (a record that cannot be read, a view that cannot be drawn, ...) are\n"
                  "reported on standard error with the exit status 1, and no PDF is written.\n"
                  "Bad usage (an unknown option or view, a time or a filter bound that is not a\n"
                  "number, a time window that does not end after it starts or lies outside the\n"
                  "record) gives 2, before anything is written.\n",
      .argument = [](Options& o, const std::string& word, bool) {
        // An empty word is refused outright, and a second record is refused once one is kept.
        if (!o.enregistrement.empty() || word.empty())
          return std::string(word.empty() ? "an empty record name" : "one record at a time");
        o.enregistrement = word;
        return std::string();
      },
      .dashIsOption = false};
  return line;
}

// Prints the refusal through the command line's Usage and returns its status.
int Usage(const std::string& message) { return Line().Usage(message); }

// Reports a run-time problem about a file, with the file's name put before the message.
void Erreur(const std::string& sujet, const std::string& message) {
  Diagnostic("gvx report", sujet + ": " + message);
}

// Reads and checks every option; returns 0 when they are usable, else the
// exit status (help: -1). Nothing is written before all of them passed.
int ParseArguments(const std::vector<std::string>& args, Options& o) {
  // Parse's status comes first (-1 for help). Each check below then returns at the first problem,
  // so nothing after a refusal is looked at.
  if (const int status = Line().Parse(args, o)) return status;
  const std::optional<int32_t> kind = o.view;
  // Copied out because fichierMemo is still needed later as the file's name, both for the overlap
  // test and for ProtectInput.
  const std::optional<std::string> memo = o.fichierMemo;
  if (o.enregistrement.empty()) return Usage("no record given");
  if (!kind) return Usage("--view is required");
  if (o.pdf.empty()) return Usage("--pdf is required");
  // The view is known to be given from here on, so it is taken out of the optional.
  o.kind = *kind;
  if (const std::string refus = ComplianceRefusal(o.kind, o.compliance); !refus.empty()) return Usage(refus);
  if (FindViewKind(o.kind)->needsSequence && !o.sequence) return Usage("the simulated view needs --simulate SEQUENCE");
  // The PDF must not land on the record, on the sequence or on the memo file. Each input is listed
  // with the name the refusal will use.
  std::vector<std::pair<std::string, std::string>> entrees = {{o.enregistrement, "record"}};
  if (o.sequence) entrees.emplace_back(*o.sequence, "firing sequence");
  if (memo) entrees.emplace_back(*memo, "memo");
  const std::string remplace = OutputOverInput("--pdf", o.pdf, entrees);
  if (!remplace.empty()) return Usage(remplace);

  namespace fs = std::filesystem;
  std::error_code ec;
  // --out is checked before the PDF's own folder. The error_code form of is_directory does not
  // throw, so a folder that cannot be examined counts as missing.
  if (o.sortie && !fs::is_directory(*o.sortie, ec)) return Usage("'" + *o.sortie + "' is not a folder");
  // A device, a FIFO or "-" is written directly; a link, at its target.
  const fs::path pdf = fs::path(Absolute(FollowLinks(o.pdf)));
  // For a file, a path that is itself a folder, or one whose folder is missing, is bad usage. A
  // folder that exists but lacks write or search permission for this process is an error with
  // status 1 instead.
  if (!IsDirectOutput(o.pdf)) {
    if (fs::is_directory(pdf, ec)) return Usage("'" + o.pdf + "' is a folder, not a PDF file");
    if (!fs::is_directory(pdf.parent_path(), ec)) return Usage("the folder of '" + o.pdf + "' does not exist");
    if (::access(pdf.parent_path().c_str(), W_OK | X_OK) != 0) {
      Erreur(o.pdf, "its folder cannot be written to");
      return 1;
    }
  }
  // The memo is read only after every usage check has passed. A file that cannot be read gives
  // status 1, not 2.
  if (memo) {
    try {
      o.memo = ReadMemo(*memo);
    } catch (const std::exception& e) {
      Diagnostic("gvx report", std::string("the memo file cannot be read: ") + e.what());
      return 1;
    }
  }
  return 0;
}

// The report on a one-page A4 PDF with no margins (the frame lies 1 cm from
// the paper's edges), written beside the target (a link's target) and renamed
// over it only when complete: a failure leaves the earlier file, or none, and
// no temporary file. A device, a FIFO or "-" is written directly.
void EcritRapport(TextesPanneau& panneau, const Options& o) {
  // The PDF's title is the record's file name without its folders. "-" is passed on unchanged, and
  // any other path is made absolute. PrintView draws the chosen view into the job.
  WritePdfPage({.creator = "gvx report",
                .title = std::filesystem::path(o.enregistrement).filename().string(),
                .dpi = o.dpi,
                .what = "report",
                .shown = o.pdf},
               [&](PrintJob& job) { PrintView(job, panneau, *FindViewKind(o.kind)); },
               o.pdf == "-" ? o.pdf : Absolute(o.pdf));
}

}  // namespace

int RunReport(const std::vector<std::string>& args) {
  // BlastReportKind looks at the words before anything is parsed. --blast and --season go to their
  // own commands with all the arguments; everything else is a single-view report.
  const std::string kind = BlastReportKind(args);
  if (kind == "--blast") return RunBlastReport(args);
  if (kind == "--season") return RunSeasonReport(args);
  Options o;
  const int usage = ParseArguments(args, o);
  // Help gives -1, which becomes the exit status 0. Any other nonzero usage status is returned as
  // it is.
  if (usage != 0) return usage < 0 ? 0 : usage;
  CleanUpOnSignal();
  ProtectInput(o.enregistrement);
  if (o.sequence) ProtectInput(*o.sequence);
  // The memo file is protected along with the record and the sequence, since it is also read from.
  if (o.fichierMemo) ProtectInput(*o.fichierMemo);
  StartQt("gvx report");
  SetOutputFolder(o.sortie ? Absolute(*o.sortie) : std::string());

  TextesPanneau panneau;
  // A memo read from --memo replaces Memo1. Without --memo, Memo1 stays as TextesPanneau starts
  // it.
  if (o.memo) panneau.Memo1 = *o.memo;
  try {
    // The paper needs no screen view.
    CommandResult r;
    // r is not used after this call: the printed page is drawn from the panel's texts.
    if (const int statut = PrepareView(o, panneau, "gvx report", r)) return statut;
  } catch (const std::exception& e) {
    Erreur(o.enregistrement, e.what());
    return 1;
  }
  // FileError concerns the PDF file, so it names the PDF. It is caught first, so any other
  // exception is taken to come from drawing this record and names the record.
  try {
    EcritRapport(panneau, o);
  } catch (const FileError& e) {
    Erreur(o.pdf, e.what());
    return 1;
  } catch (const std::exception& e) {
    // The page could not be drawn from this record (a velocity factor of 0, ...).
    Erreur(o.enregistrement, e.what());
    return 1;
  }
  return 0;
}

}  // namespace gvx::cli
