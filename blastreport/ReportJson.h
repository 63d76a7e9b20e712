#pragma once
// A record's report as one line of JSON, and back: how a worker process
// hands a season's record to the process that prints it.
#include <string>

#include "blastreport/BlastReport.h"

namespace gvx::blastreport {

// Every field but the verdicts' examined points (thousands per rule): the
// pages take those again from the record when they draw its chart. Numbers
// come back to the last bit.
std::string ReportToJson(const RecordReport& report);

// Raises gvx::Error when the text is no such report (or names an unknown rule).
RecordReport ReportFromJson(const std::string& text);

}  // namespace gvx::blastreport
