#pragma once
// What gvx report --blast and --season share: their options, the rows of
// their option tables, and the steps of writing their PDF.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "blastreport/BlastReport.h"
#include "cli/CommandLine.h"
#include "print/PdfFileJob.h"
#include "sitelaw/SiteLaw.h"
#include "standards/Rules.h"

namespace gvx::cli::blast {

inline constexpr const char* kProgram = "gvx report";

using Words = std::vector<std::string>;
using blastreport::BlastDetails;
using blastreport::Paper;
using standards::Rule;

struct Options {
  bool blast = false;
  std::optional<std::string> season;  // --season TABLE
  std::vector<const Rule*> rules;
  std::optional<double> microphone;
  std::optional<std::string> table;   // --table
  BlastDetails details;               // what the options give; empty: the table's, or a blank
  std::optional<sitelaw::SiteLaw> law;
  Paper paper = Paper::A4;
  std::string pdf;
  int jobs = 0;
  bool lenient = false;
  std::vector<std::string> records;
};

// --distance, --charge and --microphone: a number above 0.
std::string TakeAbove0(Options& o, const std::string& option, const Words& v);
// --law K,BETA.
std::string TakeLaw(Options& o, const std::string& option, const Words& v);

OptionRow<Options> StandardRow();
OptionRow<Options> MicrophoneRow();
OptionRow<Options> PaperRow();
OptionRow<Options> PdfRow();
OptionRow<Options> LenientRow();
// An option taking a text of the blast's details (--location, --notes, ...).
OptionRow<Options> TextRow(const char* name, const char* label, const char* help, const char* missing);

// The output's folder must exist and take files; the output is no input.
// 0, or the exit status after the reason.
int CheckOutput(const CommandLine<Options>& line, const Options& o,
                const std::vector<std::pair<std::string, std::string>>& inputs);

// Loads the record again for its traces, and its chart's points, which a
// report kept short leaves out.
void Reload(blastreport::RecordReport& report, const std::string& path, bool lenient);
// Lets go of the points behind the verdicts (thousands per rule).
void Shorten(blastreport::RecordReport& report);

// Qt with a fixed hash seed: the PDF's fonts are written in the order of its
// hash tables, and the same report must give the same bytes.
void StartQtFixed();

// The file name of a path, for the PDF's title.
std::string Title(const std::string& path);

// The report's file: a link's target, written whole or left as it was.
PdfFile PdfFileOf(const Options& o, const std::string& title);

}  // namespace gvx::cli::blast
