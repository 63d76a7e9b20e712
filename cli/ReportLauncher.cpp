// `gvx report` runs the separate gvx-report program beside gvx: only writing
// the PDF needs Qt, and keeping it out of gvx keeps every other command quick
// to start and small in memory.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Subcommands.h"

namespace gvx::cli {

namespace {
std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  const std::string self(buf, static_cast<size_t>(n));
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}
}  // namespace

int RunReport(const std::vector<std::string>& args) {
  const std::string program = ProgramFolder() + "/gvx-report";
  std::vector<std::string> words = {"gvx report"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  ::execv(program.c_str(), argv.data());
  std::fprintf(stderr, "gvx report: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 2;
}

}  // namespace gvx::cli
