// gvx: the analysis of blast-vibration records, headless.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Output.h"
#include "cli/Subcommands.h"

namespace {

const char* const kUsage =
    "usage: gvx COMMAND [options] ARGUMENTS...\n"
    "\n"
    "Analyses blast-vibration records (.gvx) from the command line.\n"
    "\n"
    "commands:\n"
    "  info      peaks, frequencies and time window of each record\n"
    "  analyse   run the analysis commands on each record and write their files\n"
    "  check     each record's verdict under limit rules (DIN 4150-3, 30 CFR 816.67, ...)\n"
    "  render    draw one view of a record into a PNG image\n"
    "  report    print one view's page, blast reports or a season's report into a PDF\n"
    "  list      the record table of a folder, as CSV or as a workbook\n"
    "  open      open a record in the analysis window\n"
    "  sitelaw   the site law of a blasts table, its bound and the charge per delay\n"
    "  simulate  the peaks of a blast whose firing times scatter, and the best delay\n"
    "\n"
    "'gvx COMMAND --help' describes a command; 'gvx --version' gives the version.\n";

// --version among the options (before any "--") of a command.
bool DemandeVersion(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--") return false;
    if (a == "--version") return true;
  }
  return false;
}

int Version() {
  std::printf("gvx %s\n", gvx::cli::kVersion);
  return gvx::cli::FinishOutput("gvx", 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return gvx::cli::FinishOutput("gvx", argc < 2 ? 2 : 0);
  }
  if (std::strcmp(argv[1], "--version") == 0) return Version();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& sub : gvx::cli::Subcommands()) {
    if (command != sub.name) continue;
    if (DemandeVersion(args)) return Version();
    const int statut = sub.run(args);
    return gvx::cli::FinishOutput(("gvx " + command).c_str(), statut);
  }
  std::fprintf(stderr, "gvx: unknown command '%s'\n\n%s", command.c_str(), kUsage);
  return 2;
}
