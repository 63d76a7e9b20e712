// gvx-report: the `gvx report` command in a program of its own (it needs Qt).
#include <string>
#include <vector>

#include "cli/Subcommands.h"

int main(int argc, char** argv) {
  return gvx::cli::RunReport(std::vector<std::string>(argv + 1, argv + argc));
}
