/*
 * Runs the commands that need Qt as separate programs found in the same folder as the running gvx
 * executable, replacing the gvx process through execv so that their exit status becomes gvx's own.
 * Each Run wrapper exists only when its build macro is defined. sitelaw and simulate pass
 * ExecProgram as the handOver callback of their own RunSitelaw and RunSimulate overloads. open
 * first parses its arguments, so at most one record is handed to gvx-app, already made absolute.
 */
#include "cli/Launcher.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/CommandLine.h"
#include "cli/SimulateCharts.h"
#include "cli/SitelawCharts.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"

namespace gvx::cli {

namespace {
// readlink does not end its text with a NUL, so the string is built from the n bytes it returned.
// A failed call, or a path with no slash, gives ".".
std::string DossierDuProgramme() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  const std::string self(buf, static_cast<size_t>(n));
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}
}  // namespace

// The words must outlive execv, since argv points into their buffers. argv[0] is `nom`, not the
// path, and argv ends with the null pointer execv requires.
int ExecProgram(const char* programme, const char* nom, const std::vector<std::string>& args) {
  const std::string chemin = DossierDuProgramme() + "/" + programme;
  std::vector<std::string> mots = {nom};
  mots.insert(mots.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& m : mots) argv.push_back(m.data());
  argv.push_back(nullptr);
  // execv discards stdio buffers, so anything still buffered would be lost if it were not flushed
  // first.
  std::fflush(stdout);
  ::execv(chemin.c_str(), argv.data());
  // Reached only when execv failed; errno still holds execv's reason.
  Diagnostic(nom, "cannot start " + chemin + ": " + std::strerror(errno));
  return 2;
}

#ifdef GVX_HAVE_RENDER
int RunRender(const std::vector<std::string>& args) { return ExecProgram("gvx-render", "gvx render", args); }
#endif
#ifdef GVX_HAVE_REPORT
int RunReport(const std::vector<std::string>& args) { return ExecProgram("gvx-report", "gvx report", args); }
#endif
#ifdef GVX_HAVE_SITELAW_CHARTS
int RunSitelaw(const std::vector<std::string>& args) {
  return RunSitelaw(args, {.handOver = [](const std::vector<std::string>& a) {
                      return ExecProgram("gvx-sitelaw", "gvx sitelaw", a);
                    }});
}
#endif
#ifdef GVX_HAVE_SIMULATE_CHARTS
int RunSimulate(const std::vector<std::string>& args) {
  return RunSimulate(args, {.handOver = [](const std::vector<std::string>& a) {
                       return ExecProgram("gvx-simulate", "gvx simulate", a);
                     }});
}
#endif
#ifdef GVX_HAVE_OPEN
namespace {
using Records = std::vector<std::string>;

const CommandLine<Records>& Line() {
  static const CommandLine<Records> line{
      .command = "open",
      .preamble = "usage: gvx open [RECORD]\n"
                  "\n"
                  "Opens the analysis window (the program gvx-app); with RECORD (a .gvx file)\n"
                  "the record is loaded and its traces shown at once, as after choosing it in\n"
                  "the record browser.\n"
                  "\n",
      .column = 12,
      .options =
          {
              EndRow<Records>("--", "what follows is the record, even if it starts with -"),
              HelpRow<Records>(),
              VersionRow<Records>(),
          },
      .epilogue = "\n"
                  "Without a display the window cannot open: status 1. Bad usage gives 2.\n",
      .argument = [](Records& enregistrements, const std::string& a, bool) {
        // Handed over by its full path, a record is never taken for one of Qt's options.
        std::error_code ec;
        // The error_code form does not throw; on an error, or for an empty word, the word is kept
        // as given.
        const std::filesystem::path chemin = std::filesystem::absolute(a, ec);
        enregistrements.push_back(ec || a.empty() ? a : chemin.string());
        return std::string();
      },
      .dashIsOption = false};
  return line;
}

int UsageOpen(const std::string& message) { return Line().Usage(message); }
}  // namespace

int RunOpen(const std::vector<std::string>& args) {
  std::vector<std::string> enregistrements;
  if (const int status = Line().Parse(args, enregistrements)) return status < 0 ? 0 : status;
  // The usage refusal goes through Line().Usage, so the message is printed in this command's usage
  // form.
  if (enregistrements.size() > 1) return UsageOpen("one record at a time");
  // Without a record, gvx-app gets only its name as argv[0].
  return ExecProgram("gvx-app", "gvx-app", enregistrements);
}
#endif

}  // namespace gvx::cli
