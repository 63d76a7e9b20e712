// gvx report: the printed report of one view of a record, as a one-page A4 PDF.
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QFile>
#include <QString>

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
#include "cli/ChartFiles.h"
#include "cli/FilterBand.h"
#include "cli/Paths.h"
#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/SequenceNote.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "cli/ViewPrograms.h"
#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "print/MemoFile.h"
#include "print/PaintDeviceJob.h"
#include "print/PrintView.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "views/AfficheInfos.h"
#include "views/ViewKinds.h"

namespace gvx::cli {

namespace {

const char* const kHelp =
    "usage: gvx report RECORD --view KIND --pdf OUT.pdf [options]\n"
    "\n"
    "Loads the record as the analysis window does, runs the command of the view\n"
    "and writes its printed report, one A4 portrait page, to a PDF file. The\n"
    "commands write their files as usual, next to the record (or into --out DIR).\n"
    "\n"
    "  --view KIND          raw, vf, spectrum, weighted, filtered, acceleration,\n"
    "                       displacement or simulated (or the view number 1 to 8)\n"
    "  --pdf OUT.pdf        the report to write, replaced whole or left as it was\n"
    "                       (a link: its target); a device, a FIFO or - (standard\n"
    "                       output) is written directly; never an input file\n"
    "  --memo FILE          the blast information: the first five lines of FILE\n"
    "                       (default: the five preset lines to complete)\n"
    "  --tmin T, --tmax T   time window in seconds instead of the whole record;\n"
    "                       a point or the user's decimal separator\n"
    "  --filter LOW HIGH    band of the filtered view in whole Hz (default 1 30)\n"
    "  --simulate SEQUENCE  firing-sequence file, required by the simulated view\n"
    "  --out DIR            write the commands' files into the folder DIR\n"
    "  --dpi N              resolution of the page, 72 to 4800 (default 600)\n"
    "  --lenient            read a record whose header fields do not convert, whose\n"
    "                       sampling rate is below 1024, whose sample lines do not\n"
    "                       convert or that is cut short as the\n"
    "                       window does (default values and zeros), with a line on\n"
    "                       standard error naming the fields; without it such a\n"
    "                       record is refused\n"
    "  --                   ends the options: what follows is the record\n"
    "  -h, --help           this text\n"
    "  --version            the version of gvx\n"
    "\n"
    "Errors (a record that cannot be read, a view that cannot be drawn, ...) are\n"
    "reported on standard error with the exit status 1, and no PDF is written.\n"
    "Bad usage (an unknown option or view, a time or a filter bound that is not a\n"
    "number, a time window that does not end after it starts or lies outside the\n"
    "record) gives 2, before anything is written.\n";

struct Options {
  std::string enregistrement;
  int32_t kind = 0;
  std::string pdf;
  std::optional<std::vector<std::string>> memo;
  std::optional<std::string> fichierMemo;
  std::optional<std::string> tmin, tmax;
  std::string finf = "1", fsup = "30";
  std::optional<std::string> sequence;
  std::optional<std::string> sortie;
  int32_t dpi = 600;
  bool tolerant = false;  // --lenient
};

int Usage(const std::string& message) {
  std::fprintf(stderr, "gvx report: %s\n\n%s", Printable(message).c_str(), kHelp);
  return 2;
}

void Erreur(const std::string& sujet, const std::string& message) {
  Diagnostic("gvx report", sujet + ": " + message);
}

// Reads and checks every option; returns 0 when they are usable, else the
// exit status (help: -1). Nothing is written before all of them passed.
int Analyse(const std::vector<std::string>& args, Options& o) {
  std::optional<int32_t> kind;
  std::optional<std::string> memo;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto valeur = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (options && !OptionAccepted("report", a)) {
      return Usage("unknown option '" + a + "'");
    } else if (options && a == "--") {
      options = false;
    } else if (options && (a == "-h" || a == "--help")) {
      std::fputs(kHelp, stdout);
      return -1;
    } else if (options && a == "--lenient") {
      o.tolerant = true;
    } else if (options && a == "--view") {
      const auto v = valeur();
      if (!v) return Usage("--view needs a kind");
      kind = ViewNamed(*v);
      if (!kind) return Usage("unknown view '" + *v + "'");
    } else if (options && a == "--pdf") {
      const auto v = valeur();
      if (!v || v->empty()) return Usage("--pdf needs a file name");
      o.pdf = *v;
    } else if (options && a == "--memo") {
      const auto v = valeur();
      if (!v || v->empty()) return Usage("--memo needs a file");
      memo = *v;
    } else if (options && (a == "--tmin" || a == "--tmax")) {
      const auto v = valeur();
      double t = 0;
      if (!v || !TryStrToFloat(TimeText(*v), t)) return Usage(a + " needs a time in seconds");
      (a == "--tmin" ? o.tmin : o.tmax) = TimeText(*v);
    } else if (options && a == "--filter") {
      if (i + 2 >= args.size()) return Usage("--filter needs LOW and HIGH in whole Hz");
      const std::string refus = BandRefusal(args[i + 1], args[i + 2]);
      if (!refus.empty()) return Usage(refus);
      o.finf = args[i + 1];
      o.fsup = args[i + 2];
      i += 2;
    } else if (options && a == "--simulate") {
      const auto v = valeur();
      if (!v || v->empty()) return Usage("--simulate needs a firing-sequence file");
      o.sequence = *v;
    } else if (options && a == "--out") {
      const auto v = valeur();
      if (!v || v->empty()) return Usage("--out needs a folder");
      o.sortie = *v;
    } else if (options && a == "--dpi") {
      const auto v = valeur();
      if (!v || !TryStrToInt(*v, o.dpi) || o.dpi < 72 || o.dpi > 4800) return Usage("--dpi needs 72 to 4800");
    } else if (options && a.size() > 1 && a[0] == '-') {
      return Usage("unknown option '" + a + "'");
    } else if (o.enregistrement.empty() && !a.empty()) {
      o.enregistrement = a;
    } else {
      return Usage(a.empty() ? "an empty record name" : "one record at a time");
    }
  }
  if (o.enregistrement.empty()) return Usage("no record given");
  if (!kind) return Usage("--view is required");
  if (o.pdf.empty()) return Usage("--pdf is required");
  o.kind = *kind;
  if (FindViewKind(o.kind)->needsSequence && !o.sequence) return Usage("the simulated view needs --simulate SEQUENCE");
  o.fichierMemo = memo;
  std::vector<std::pair<std::string, std::string>> entrees = {{o.enregistrement, "record"}};
  if (o.sequence) entrees.emplace_back(*o.sequence, "firing sequence");
  if (memo) entrees.emplace_back(*memo, "memo");
  const std::string remplace = OutputOverInput("--pdf", o.pdf, entrees);
  if (!remplace.empty()) return Usage(remplace);

  namespace fs = std::filesystem;
  std::error_code ec;
  if (o.sortie && !fs::is_directory(*o.sortie, ec)) return Usage("'" + *o.sortie + "' is not a folder");
  // A device, a FIFO or "-" is written directly; a link, at its target.
  const fs::path pdf = fs::path(Absolute(FollowLinks(o.pdf)));
  if (!IsDirectOutput(o.pdf)) {
    if (fs::is_directory(pdf, ec)) return Usage("'" + o.pdf + "' is a folder, not a PDF file");
    if (!fs::is_directory(pdf.parent_path(), ec)) return Usage("the folder of '" + o.pdf + "' does not exist");
    if (::access(pdf.parent_path().c_str(), W_OK | X_OK) != 0) {
      Erreur(o.pdf, "its folder cannot be written to");
      return 1;
    }
  }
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
  WritePdfFile(
      [&](QPdfWriter& pdf) {
        pdf.setResolution(o.dpi);
        pdf.setCreator(QStringLiteral("gvx report"));
        pdf.setTitle(QString::fromStdString(std::filesystem::path(o.enregistrement).filename().string()));
        PaintDeviceJob job(pdf);
        PrintView(job, panneau, *FindViewKind(o.kind));
      },
      o.pdf == "-" ? o.pdf : Absolute(o.pdf), "report", o.pdf);
}

}  // namespace

int RunReport(const std::vector<std::string>& args) {
  Options o;
  const int usage = Analyse(args, o);
  if (usage != 0) return usage < 0 ? 0 : usage;
  CleanUpOnSignal();
  ProtectInput(o.enregistrement);
  if (o.sequence) ProtectInput(*o.sequence);
  if (o.fichierMemo) ProtectInput(*o.fichierMemo);
  StartQt("gvx report");
  SetOutputFolder(o.sortie ? Absolute(*o.sortie) : std::string());

  TextesPanneau panneau;
  if (o.memo) panneau.Memo1 = *o.memo;
  try {
    // The paper needs no screen view.
    CommandResult r;
    if (const int statut = PrepareView(o, panneau, "gvx report", r)) return statut;
  } catch (const std::exception& e) {
    Erreur(o.enregistrement, e.what());
    return 1;
  }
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
