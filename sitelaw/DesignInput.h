#pragma once
// The design as the user types it in the site-law window: a target peak and
// the distances, and the rows' texts.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"
#include "sitelaw/ChargeDesign.h"

namespace gvx::sitelaw {

struct DesignInput {
  std::optional<double> target;  // none while the box is empty
  std::vector<double> distances;
  Problems problems;             // what is wrong with the texts (BadValue); none when they can be used
};

// Reads the target and the distances, numbers with the user's decimal
// separator; distances are separated by blanks or semicolons, and also by
// commas when the separator is a point. Both must be above 0. Empty boxes
// give no design and no problem.
DesignInput ParseDesignInput(std::string_view target, std::string_view distances);

// The cells of a design row: distance m, charge on the line kg, charge on the
// bound kg (empty without a bound), "extrapolated" or empty.
using DesignCells = std::array<std::string, 4>;
DesignCells CellsOf(const DesignRow& row);

}  // namespace gvx::sitelaw
