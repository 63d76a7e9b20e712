#include "cli/Subcommands.h"

#include <cstdio>

#include "cli/SimulateCharts.h"
#include "cli/SitelawCharts.h"

namespace gvx::cli {

#ifndef GVX_HAVE_RENDER
// Built without Qt: there is no image output.
int RunRender(const std::vector<std::string>&) {
  std::fputs("gvx render: not built (this gvx was built without Qt)\n", stderr);
  return 2;
}
#endif

#ifndef GVX_HAVE_REPORT
// Built without Qt: there is no PDF output.
int RunReport(const std::vector<std::string>&) {
  std::fputs("gvx report: not built (this gvx was built without Qt)\n", stderr);
  return 2;
}
#endif

#ifndef GVX_HAVE_OPEN
// Built without Qt: there is no window.
int RunOpen(const std::vector<std::string>&) {
  std::fputs("gvx open: not built (this gvx was built without Qt)\n", stderr);
  return 2;
}
#endif

#ifndef GVX_HAVE_SITELAW_CHARTS
// Built without Qt: no chart (--png, --pdf).
int RunSitelaw(const std::vector<std::string>& args) { return RunSitelaw(args, {}); }
#endif

#ifndef GVX_HAVE_SIMULATE_CHARTS
int RunSimulate(const std::vector<std::string>& args) { return RunSimulate(args, {}); }
#endif

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> all = {
      {"info", RunInfo}, {"analyse", RunAnalyse}, {"check", RunCheck}, {"render", RunRender}, {"report", RunReport}, {"open", RunOpen}, {"list", RunList},
      {"sitelaw", RunSitelaw}, {"simulate", RunSimulate}};
  return all;
}

}  // namespace gvx::cli
