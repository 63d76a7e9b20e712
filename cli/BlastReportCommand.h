#pragma once
// gvx report --blast and --season: the report a consultant hands over, of
// records and of a season's blasts table.
#include <string>
#include <vector>

namespace gvx::cli {

// The word that chooses one of them among `args` (before "--"): "--blast",
// "--season", or empty for the report of a view.
std::string BlastReportKind(const std::vector<std::string>& args);

int RunBlastReport(const std::vector<std::string>& args);
int RunSeasonReport(const std::vector<std::string>& args);

}  // namespace gvx::cli
