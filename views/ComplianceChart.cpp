#include "views/ComplianceChart.h"

namespace gvx {

bool HasComplianceChart(const standards::Rule& rule) { return rule.quantity != standards::Quantity::Overpressure; }

void DrawComplianceChart(Canvas&, const standards::Rule&, const standards::Settings&, const standards::Verdict&,
                         const ChartBox&) {}

}  // namespace gvx
