// gvx-render: the `gvx render` command in a program of its own (it needs Qt).
#include <string>
#include <vector>

#include "cli/Output.h"
#include "cli/Subcommands.h"

int main(int argc, char** argv) {
  const int statut = gvx::cli::RunRender(std::vector<std::string>(argv + 1, argv + argc));
  return gvx::cli::FinishOutput("gvx render", statut);
}
