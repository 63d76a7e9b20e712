// gvx-sitelaw: `gvx sitelaw` with its chart (--png, --pdf), in a program of its own (it needs Qt).
#include <string>
#include <vector>

#include "cli/Output.h"
#include "cli/SitelawCharts.h"

int main(int argc, char** argv) {
  const int status = gvx::cli::RunSitelaw(std::vector<std::string>(argv + 1, argv + argc),
                                                {gvx::cli::WriteSiteLawPng, gvx::cli::WriteSiteLawPdf});
  return gvx::cli::FinishOutput("gvx sitelaw", status);
}
