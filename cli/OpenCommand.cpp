// `gvx open [RECORD]` runs the desktop program gvx-app beside gvx, with the
// record loaded when one is named: the windows need Qt, gvx does not.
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

int RunOpen(const std::vector<std::string>& args) {
  const std::string program = ProgramFolder() + "/gvx-app";
  std::vector<std::string> words = {"gvx-app"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  ::execv(program.c_str(), argv.data());
  std::fprintf(stderr, "gvx open: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 2;
}

}  // namespace gvx::cli
