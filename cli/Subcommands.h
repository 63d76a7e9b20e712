#pragma once
#include <string>
#include <vector>

namespace gvx::cli {

struct Subcommand {
  const char* name;
  int (*run)(const std::vector<std::string>& args);  // exit status
};

// Each subcommand lives in its own file and defines one of these.
int RunInfo(const std::vector<std::string>& args);
int RunAnalyse(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunReport(const std::vector<std::string>& args);
int RunList(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunOpen(const std::vector<std::string>& args);
int RunSitelaw(const std::vector<std::string>& args);
int RunSimulate(const std::vector<std::string>& args);

const std::vector<Subcommand>& Subcommands();

}  // namespace gvx::cli
