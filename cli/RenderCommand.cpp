// gvx render: one view of a record drawn into a PNG image, as the paint box shows it.
#include <QGuiApplication>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analyses/Commands.h"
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
#include "common/TempFile.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "views/AfficheInfos.h"
#include "views/DessineVue.h"
#include "views/ViewKinds.h"

namespace gvx::cli {

namespace {


// Holds what one render reads from the command line. The defaults (a 732x594 drawing area and a
// band of 1 to 30 Hz) stay unless an option replaces them. The times stay as text, and view stays
// empty until --view is read, so ParseArguments can tell that it was never given.
struct Options {
  std::string enregistrement;
  int32_t kind = 0;
  std::string png;
  int32_t largeur = 732, hauteur = 594;
  std::optional<std::string> tmin, tmax;
  std::string finf = "1", fsup = "30";
  std::optional<std::string> sequence;
  std::optional<std::string> sortie;
  bool tolerant = false;  // --lenient
  std::optional<int32_t> view;  // --view, before it is checked
  ComplianceOptions compliance;  // --standard, --distance, --microphone
  int wordsAfterEnd = 0;  // the words after "--"
};

// Splits the text at its first 'x' and reads both sides as integers, each from 1 to 16384. For
// example, "800x600" gives w=800 and h=600. Text without an 'x', such as "800", is refused, and so
// is "0x600".
bool Taille(const std::string& texte, int32_t& w, int32_t& h) {
  const size_t x = texte.find('x');
  if (x == std::string::npos) return false;
  return TryStrToInt(texte.substr(0, x), w) && TryStrToInt(texte.substr(x + 1), h) && w >= 1 && h >= 1 &&
         w <= 16384 && h <= 16384;
}

using Words = std::vector<std::string>;

// Built on the first call and kept for the rest of the process. Parse and Usage both read this one
// table of options, help texts and usage texts.
const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "render",
      .preamble = "usage: gvx render RECORD --view KIND --png OUT.png [options]\n"
                  "\n"
                  "Loads the record as the analysis window does, runs the command of the view\n"
                  "and draws the view into a PNG image exactly as the window's drawing area\n"
                  "shows it at that size. The commands write their files as usual, next to the\n"
                  "record (or into --out DIR).\n"
                  "\n",
      .column = 21,
      .options =
          {
              ViewRow<Options>(),
              ComplianceRow<Options>(),
              FileRow<Options, &Options::png>("--png", "--png OUT.png",
                                              "the image to write, replaced whole or left as it was\n"
                                              "(a link: its target); a device, a FIFO or - (standard\n"
                                              "output) is written directly; never the record or SEQUENCE",
                                              "--png needs a file name"),
              {.names = "--size",
               .label = "--size WxH",
               .help = "drawing area in pixels (default 732x594)",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) {
                 // An empty string accepts the value. Any other text is the refusal that is
                 // reported for --size.
                 return std::string(Taille(v[0], o.largeur, o.hauteur) ? ""
                                                                       : "--size needs WxH, 1 to 16384 pixels each");
               },
               .missing = "--size needs WxH, 1 to 16384 pixels each"},
              {.names = "--tmin --tmax",
               .label = "--tmin T, --tmax T",
               .help = "time window in seconds instead of the whole record;\n"
                       "a point or the user's decimal separator",
               .values = 1,
               .take = [](Options& o, const std::string& a, const Words& v) -> std::string {
                 // Guards against an empty word list before v[0] is read.
                 if (v.empty()) return a + " needs a time in seconds";
                 double t = 0;
                 // The word, after TimeText, must read as a number. The parsed t is then dropped
                 // and only the TimeText form is kept as text, so whatever code uses the window
                 // has to read it again.
                 if (!TryStrToFloat(TimeText(v[0]), t)) return a + " needs a time in seconds, not '" + v[0] + "'";
                 (a == "--tmin" ? o.tmin : o.tmax) = TimeText(v[0]);
                 return {};
               },
               .missing = nullptr},
              {.names = "--filter",
               .label = "--filter LOW HIGH",
               .help = "band of the filtered view in Hz (default 1 30)",
               .values = 2,
               .take = TakeBand<Options>,
               .missing = "--filter needs LOW and HIGH"},
              {.names = "--simulate",
               .label = "--simulate SEQUENCE",
               .help = "firing-sequence file, required by the simulated view",
               .values = 1,
               .take = Keep<Options, &Options::sequence>,
               .missing = "--simulate needs a firing-sequence file"},
              {.names = "--out",
               .label = "--out DIR",
               .help = "write the commands' files into the folder DIR",
               .values = 1,
               .take = Keep<Options, &Options::sortie>,
               .missing = "--out needs a folder"},
              SwitchRow<Options, &Options::tolerant>("--lenient", kLenientHelp),
              EndRow<Options>("--", "what follows is the record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "Errors (a record that cannot be read, ...) are reported on standard error\n"
                  "with the exit status 1. Bad usage (an unknown option or view, a time or a\n"
                  "filter bound that is not a number, a time window that does not end after it\n"
                  "starts or lies outside the record) gives 2, before anything is written.\n",
      .argument = [](Options& o, const std::string& word, bool afterEnd) {
        // After "--", a second word is refused even when the first was empty.
        if (!o.enregistrement.empty() || (afterEnd && o.wordsAfterEnd++ > 0))
          return std::string("one record at a time");
        // The first record word is kept. The test above has already refused a second one, and
        // after "--" it also refuses a second word when the first was empty.
        o.enregistrement = word;
        return std::string();
      },
      .dashIsOption = true};
  return line;
}

// Prints the refusal through the command line's Usage and passes its status back as the exit
// status.
int Usage(const std::string& message) { return Line().Usage(message); }

// Returns 0 when the options are usable, else the exit status (help: -1).
int ParseArguments(const std::vector<std::string>& args, Options& o) {
  // Parse's own status comes first: -1 for help, or the status of a refused option. The checks
  // below then run in order, and each returns at the first problem.
  if (const int status = Line().Parse(args, o)) return status;
  const std::optional<int32_t> kind = o.view;
  if (o.enregistrement.empty()) return Usage("no record given");
  if (!kind) return Usage("--view is required");
  if (o.png.empty()) return Usage("--png is required");
  // A device, a FIFO or "-" has no folder to check. For a file, links are followed and the path is
  // made absolute before its parent is taken, so the folder tested is the one the image will land
  // in.
  if (!IsDirectOutput(o.png)) {
    // The image's folder (a link's target's) must exist before any command writes its files.
    std::error_code ec;
    const std::filesystem::path dossier = std::filesystem::path(Absolute(FollowLinks(o.png))).parent_path();
    // The error_code form of is_directory does not throw, so a folder that cannot be examined
    // counts as missing.
    if (!std::filesystem::is_directory(dossier, ec))
      return Usage("the folder of '" + o.png + "' does not exist");
  }
  // The view is now known to be present, so it is taken out of the optional.
  o.kind = *kind;
  // ComplianceRefusal judges --standard, --distance and --microphone against this view. Any text
  // it returns is a usage error.
  if (const std::string refus = ComplianceRefusal(o.kind, o.compliance); !refus.empty()) return Usage(refus);
  if (FindViewKind(o.kind)->needsSequence && !o.sequence) return Usage("the simulated view needs --simulate SEQUENCE");
  // Every input is listed with the name the refusal will use: the record, and the sequence when
  // one is given. OutputOverInput can then refuse a --png that would land on one of them.
  std::vector<std::pair<std::string, std::string>> entrees = {{o.enregistrement, "record"}};
  if (o.sequence) entrees.emplace_back(*o.sequence, "firing sequence");
  const std::string refus = OutputOverInput("--png", o.png, entrees);
  if (!refus.empty()) return Usage(refus);
  // --out must name a folder that already exists, because the commands write their files into it.
  if (o.sortie) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*o.sortie, ec)) return Usage("'" + *o.sortie + "' is not a folder");
  }
  return 0;
}

// Reports a run-time problem through Diagnostic, with the subject (a file name) put before the
// message. Each caller then returns 1.
void Erreur(const std::string& sujet, const std::string& message) {
  Diagnostic("gvx render", sujet + ": " + message);
}

}  // namespace

// Runs the steps in order: the options are read and checked, the signal cleanup is set and the
// inputs are protected, Qt is started, and the output folder is set. Only then is the record
// loaded and the image drawn.
int RunRender(const std::vector<std::string>& args) {
  Options o;
  const int usage = ParseArguments(args, o);
  // Help gives -1, which becomes the exit status 0. Any other nonzero usage status is returned as
  // it is.
  if (usage != 0) return usage < 0 ? 0 : usage;
  CleanUpOnSignal();
  ProtectInput(o.enregistrement);
  if (o.sequence) ProtectInput(*o.sequence);
  StartQt("gvx render");
  // When --out is absent, an empty folder is passed, and the commands write next to the record as
  // the help says.
  SetOutputFolder(o.sortie ? Absolute(*o.sortie) : std::string());

  // The image is allocated before the record is loaded, so a size that cannot be allocated fails
  // at once with status 1.
  PngPicture image(o.largeur, o.hauteur);
  if (image.IsNull()) {
    Erreur(o.png, "no memory for an image of that size");
    return 1;
  }

  // PrepareView fills the panel with the texts the view shows, and DessineVue then draws the view
  // from it.
  TextesPanneau panneau;
  try {
    CommandResult r;
    // PrepareView loads the record and runs the view's command. A nonzero status from it is
    // returned as it is.
    if (const int statut = PrepareView(o, panneau, "gvx render", r)) return statut;
    const ViewKind* vue = ViewToDraw(r);
    // If no view comes back to draw, or the command's result is for a different view than the one
    // asked for, nothing is drawn and no PNG is written.
    if (r.view != o.kind || !vue) {
      Erreur(o.enregistrement, "the view was not drawn");
      return 1;
    }
    image.Draw([&](Canvas& canvas) { DessineVue(canvas, panneau, *vue); });
    // Beside the target (a link's target) and renamed over it when complete;
    // a device, a FIFO or "-" (standard output) is written directly.
    image.Write(o.png);
  } catch (const std::exception& e) {
    // Any exception from loading, drawing or writing the image is reported under the record's
    // name.
    Erreur(o.enregistrement, e.what());
    return 1;
  }
  return 0;
}

}  // namespace gvx::cli
