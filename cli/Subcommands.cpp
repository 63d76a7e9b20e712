#include "cli/Subcommands.h"

#include <cstdio>

namespace gvx::cli {

#ifndef GVX_HAVE_INFO
int RunInfo(const std::vector<std::string>&) { std::fputs("gvx info: not built\n", stderr); return 2; }
#endif
#ifndef GVX_HAVE_ANALYSE
int RunAnalyse(const std::vector<std::string>&) { std::fputs("gvx analyse: not built\n", stderr); return 2; }
#endif
#ifndef GVX_HAVE_RENDER
int RunRender(const std::vector<std::string>&) { std::fputs("gvx render: not built\n", stderr); return 2; }
#endif

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> all = {
      {"info", RunInfo}, {"analyse", RunAnalyse}, {"render", RunRender}};
  return all;
}

}  // namespace gvx::cli
