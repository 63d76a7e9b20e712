#include "cli/Launcher.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/Options.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"

namespace gvx::cli {

namespace {
std::string DossierDuProgramme() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  const std::string self(buf, static_cast<size_t>(n));
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}
}  // namespace

int ExecProgram(const char* programme, const char* nom, const std::vector<std::string>& args) {
  const std::string chemin = DossierDuProgramme() + "/" + programme;
  std::vector<std::string> mots = {nom};
  mots.insert(mots.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& m : mots) argv.push_back(m.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  ::execv(chemin.c_str(), argv.data());
  Diagnostic(nom, "cannot start " + chemin + ": " + std::strerror(errno));
  return 2;
}

#ifdef GVX_HAVE_RENDER
int RunRender(const std::vector<std::string>& args) { return ExecProgram("gvx-render", "gvx render", args); }
#endif
#ifdef GVX_HAVE_REPORT
int RunReport(const std::vector<std::string>& args) { return ExecProgram("gvx-report", "gvx report", args); }
#endif
#ifdef GVX_HAVE_OPEN
namespace {
const char* const kAideOpen =
    "usage: gvx open [RECORD]\n"
    "\n"
    "Opens the analysis window (the program gvx-app); with RECORD (a .gvx file)\n"
    "the record is loaded and its traces shown at once, as after choosing it in\n"
    "the record browser.\n"
    "\n"
    "  --          what follows is the record, even if it starts with -\n"
    "  -h, --help  this text\n"
    "  --version   the version of gvx\n"
    "\n"
    "Without a display the window cannot open: status 1. Bad usage gives 2.\n";

int UsageOpen(const std::string& message) {
  std::fprintf(stderr, "gvx open: %s\n\n%s", Printable(message).c_str(), kAideOpen);
  return 2;
}
}  // namespace

int RunOpen(const std::vector<std::string>& args) {
  std::vector<std::string> enregistrements;
  bool options = true;
  for (const std::string& a : args) {
    if (options && !OptionAccepted("open", a)) return UsageOpen("unknown option '" + a + "'");
    if (options && (a == "-h" || a == "--help")) {
      std::fputs(kAideOpen, stdout);
      return 0;
    }
    if (options && a == "--") {
      options = false;
      continue;
    }
    // Handed over by its full path, a record is never taken for one of Qt's options.
    std::error_code ec;
    const std::filesystem::path chemin = std::filesystem::absolute(a, ec);
    enregistrements.push_back(ec || a.empty() ? a : chemin.string());
  }
  if (enregistrements.size() > 1) return UsageOpen("one record at a time");
  return ExecProgram("gvx-app", "gvx-app", enregistrements);
}
#endif

}  // namespace gvx::cli
