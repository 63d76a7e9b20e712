#include "cli/Launcher.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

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

int LanceProgramme(const char* programme, const char* nom, const std::vector<std::string>& args) {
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
int RunRender(const std::vector<std::string>& args) { return LanceProgramme("gvx-render", "gvx render", args); }
#endif
#ifdef GVX_HAVE_REPORT
int RunReport(const std::vector<std::string>& args) { return LanceProgramme("gvx-report", "gvx report", args); }
#endif
#ifdef GVX_HAVE_OPEN
int RunOpen(const std::vector<std::string>& args) { return LanceProgramme("gvx-app", "gvx-app", args); }
#endif

}  // namespace gvx::cli
