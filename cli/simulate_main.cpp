// gvx-simulate: `gvx simulate` with its chart (--png, --pdf), in a program of its own (it needs Qt).
#include <string>
#include <vector>

#include "cli/Output.h"
#include "cli/SimulateCharts.h"

int main(int argc, char** argv) {
  const int status = gvx::cli::RunSimulate(std::vector<std::string>(argv + 1, argv + argc),
                                                {gvx::cli::WriteScatterPng, gvx::cli::WriteScatterPdf});
  return gvx::cli::FinishOutput("gvx simulate", status);
}
