// gvx sitelaw: how vibration falls with distance at a site, and the charge a
// blast may fire.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CommandLine.h"
#include "cli/Csv.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Paths.h"
#include "cli/SitelawCharts.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/TempFile.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/Events.h"
#include "sitelaw/Significant.h"
#include "sitelaw/SiteLaw.h"
#include "sitelaw/SiteLawChart.h"
#include "sitelaw/TableStudy.h"

namespace gvx::cli {

namespace {

using namespace gvx::sitelaw;
using blasts::AtLine;
using blasts::ForEachNamedFile;


// Chosen in ParseArguments from the --json and --csv switches, which cannot both be given; Text
// when neither is.
enum class Format { Text, Json, Csv };

// Filled by Line().Parse through each option's take callback and the argument callback, then made
// consistent by ParseArguments, which refuses bad combinations and derives kind and format from
// the raw switches.
struct Options {
  std::string table;
  // Left at its default until ParseArguments sets it from airblast and vector.
  PeakKind kind = PeakKind::Component;
  bool vector = false;  // --ppv vector
  // The --confidence callback accepts only values strictly between 0.5 and 1, so this stays inside
  // that range.
  double confidence = 0.95;
  // ParseArguments requires target and distances together: either both are given or neither is.
  std::optional<double> target;
  // Appended to by each --distance, so repeated options add up in the order given.
  std::vector<double> distances;
  std::optional<SiteLaw> law;  // --law
  Format format = Format::Text;
  bool lenient = false;
  std::string png, pdf;  // the chart's outputs; empty when not asked
  // tables is set by the argument callback on the first positional word; the other three are read
  // once by ParseArguments to set format and kind.
  bool tables = false, airblast = false, json = false, csv = false;  // as given
};

int Usage(const std::string& message);

// Numbers separated by commas, each with a point (the comma separates them).
std::optional<std::vector<double>> NumberList(const std::string& text) {
  std::vector<double> r;
  size_t from = 0;
  // The condition includes from == size, so a trailing comma gives one more empty field that must
  // still convert; the loop ends once from moves past the end after the last field.
  while (from <= text.size()) {
    // std::min turns npos into the text's end for the last field. For "10,25.5", end is 2 (field
    // "10"), then 7 (field "25.5"), then from becomes 8 and the loop stops.
    const size_t end = std::min(text.find(',', from), text.size());
    double v = 0;
    // One field that does not convert with a decimal point, or that converts to an infinity or
    // NaN, rejects the whole list.
    if (!TryStrToFloat(text.substr(from, end - from), v, '.') || !std::isfinite(v)) return std::nullopt;
    r.push_back(v);
    from = end + 1;
  }
  return r;
}

using Words = std::vector<std::string>;

const CommandLine<Options>& Line() {
  // Built once on first call and shared by Parse and Usage. Each take callback returns an empty
  // string when it accepts its word, or else the message shown to the user.
  static const CommandLine<Options> line{
      .command = "sitelaw",
      .preamble = "usage: gvx sitelaw TABLE [options]\n"
                  "       gvx sitelaw --law K,BETA --target MM_S --distance M[,M...]\n"
                  "\n"
                  "Fits the site law PPV = K * SD^-BETA to the blasts of TABLE, a CSV file\n"
                  "with one header row naming its columns (in any order, any case; other\n"
                  "columns are ignored): file (the record, relative to the table's folder or\n"
                  "absolute; may be empty), distance_m and charge_kg (the largest charge per\n"
                  "delay), ppv_mm_s (used only on rows without a record), overpressure_pa\n"
                  "(the same for --airblast), location and date. SD = D/W^1/2 is the scaled\n"
                  "distance; each record's PPV is the largest peak of its three velocity\n"
                  "channels, as gvx info shows it. The fit is least squares of log10 PPV on\n"
                  "log10 SD, with R2, the spread s in log10 units and the one-sided upper\n"
                  "prediction bound at the confidence asked (Student's t, n - 2 degrees of\n"
                  "freedom). Numbers in the table take a point (a comma when its columns are\n"
                  "separated by semicolons).\n"
                  "\n",
      .column = 20,
      .options =
          {
              {.names = "--ppv",
               .label = "--ppv component|vector  the PPV of a record: the largest component peak",
               .help = "\n"
                       "(default) or the peak vector sum",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // Only these two exact lowercase words are accepted.
                 if (v[0] != "component" && v[0] != "vector") return "--ppv takes component or vector";
                 o.vector = v[0] == "vector";
                 return {};
               },
               .missing = "--ppv takes component or vector"},
              SwitchRow<Options, &Options::airblast>("--airblast", "the overpressure peak in Pa against D/W^1/3 instead\n"
                                                                   "(targets in Pa)"),
              {.names = "--confidence",
               .label = "--confidence P",
               .help = "the bound's one-sided confidence, above 0.5 and below 1\n"
                       "(default 0.95)",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 const auto p = OptionNumber(v[0]);
                 // The comparison is negated so that a NaN, for which both comparisons are false,
                 // is refused as well.
                 if (!p || !(*p > 0.5 && *p < 1)) return "--confidence needs a number above 0.5 and below 1";
                 o.confidence = *p;
                 return {};
               },
               .missing = "--confidence needs a number above 0.5 and below 1"},
              {.names = "--target",
               .label = "--target MM_S",
               .help = "with --distance: the largest charge per delay at each\n"
                       "distance on the fitted line (W50) and on the bound\n"
                       "(Wbound); a design outside the scaled distances fitted\n"
                       "is marked extrapolated, and none is given when the\n"
                       "bound does not fall to the target with distance",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 const auto t = OptionNumber(v[0]);
                 // Refuses zero, negative peaks and NaN alike.
                 if (!t || !(*t > 0)) return "--target needs a peak above 0";
                 o.target = *t;
                 return {};
               },
               .missing = "--target needs a peak above 0"},
              {.names = "--distance",
               .label = "--distance M[,M...]",
               .help = "the distances of the design, in metres (a list takes\n"
                       "points for decimals)",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // Every distance is checked before any is appended, so a refused option leaves
                 // o.distances unchanged.
                 const auto d = NumberList(v[0]);
                 if (!d) return "--distance needs distances in metres, separated by commas";
                 for (double x : *d)
                   if (!(x > 0)) return "--distance needs distances above 0";
                 o.distances.insert(o.distances.end(), d->begin(), d->end());
                 return {};
               },
               .missing = "--distance needs distances in metres, separated by commas"},
              {.names = "--law",
               .label = "--law K,BETA",
               .help = "use this law instead of a fit: no table needed, no bound",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 const auto kb = NumberList(v[0]);
                 // Exactly two numbers, K first and BETA second, both above 0. The negated tests
                 // also refuse NaN.
                 if (!kb || kb->size() != 2 || !((*kb)[0] > 0) || !((*kb)[1] > 0))
                   return "--law needs K,BETA: two numbers above 0 with points, separated by a comma";
                 o.law = GivenLaw((*kb)[0], (*kb)[1]);
                 return {};
               },
               .missing = "--law needs K,BETA: two numbers above 0 with points, separated by a comma"},
              SwitchRow<Options, &Options::json>("--json", "one JSON object: events, k, beta, r2, s_log10,\n"
                                                           "confidence, t, scaled_distance_range, design (rows of\n"
                                                           "distance_m, target_mm_s, charge_kg_50, charge_kg_bound,\n"
                                                           "extrapolated), rows (per event file, line, distance_m,\n"
                                                           "charge_kg, scaled_distance, ppv_mm_s, predicted_mm_s,\n"
                                                           "bound_mm_s) and unit (mm/s, or Pa for --airblast)"),
              SwitchRow<Options, &Options::csv>("--csv", "the rows as CSV"),
              FileRow<Options, &Options::png>("--png", "--png OUT",
                                              "also draw the log-log chart of the peaks against SD\n"
                                              "(events, fitted line, bound, target) into a PNG image",
                                              "--png needs a file name"),
              FileRow<Options, &Options::pdf>("--pdf", "--pdf OUT",
                                              "also print the law, the chart and the design on one A4\n"
                                              "page into a PDF\n"
                                              "(OUT - for standard output, which then carries the\n"
                                              "picture alone: the text goes to standard error)",
                                              "--pdf needs a file name"),
              SwitchRow<Options, &Options::lenient>("--lenient", "read a record whose header fields do not convert, whose\n"
                                                                 "sampling rate is below 1024, whose sample lines do not\n"
                                                                 "convert or that is cut short as the\n"
                                                                 "window reads it, with a line on standard error naming\n"
                                                                 "the fields; without it such a record's row is left out"),
              EndRow<Options>("--", "what follows is the table, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A row that cannot be used (a record that cannot be read, a missing or\n"
                  "non-positive number, a number too small to compute with, equipment 106\n"
                  "whose channels hold accelerations) is named on standard error with its line\n"
                  "and left out. A row of empty fields is named and skipped. A record file\n"
                  "that two rows name (the same path, a link, the same file) is named: rows\n"
                  "with the same distance and charge are one blast, counted once; rows with\n"
                  "another distance or charge stay events. A table whose header separates its\n"
                  "columns with semicolons is read with decimal commas, as spreadsheets in such\n"
                  "locales save it (said on standard error). No --png or --pdf is written over\n"
                  "the table or a file it names, on a row used or not (status 2). Exit status:\n"
                  "0 all done; 1 some row could not be used, no fit (fewer than 3 events, every\n"
                  "event at one scaled distance within the precision of the table, a law beyond\n"
                  "finite numbers) or no design; 2 bad usage, before any record is read.\n",
      .argument = [](Options& o, const std::string& word, bool) {
        // A second positional word is refused, because tables is already true after the first.
        if (o.tables) return std::string("one table at a time");
        o.table = word;
        o.tables = true;
        return std::string();
      },
      .dashIsOption = false};
  return line;
}

int Usage(const std::string& message) { return Line().Usage(message); }

// 0 when usable, -1 after the help, else the exit status.
int ParseArguments(const std::vector<std::string>& args, Options& o) {
  // A nonzero status from Parse, whether -1 after the help or an error status, is returned
  // unchanged.
  if (const int status = Line().Parse(args, o)) return status;
  const bool tables = o.tables, airblast = o.airblast, json = o.json, csv = o.csv;
  if (tables && o.table.empty()) return Usage("the table's name is empty");
  if (json && csv) return Usage("--json and --csv cannot be given together");
  // Safe to chain because json and csv together were refused on the line above.
  o.format = json ? Format::Json : csv ? Format::Csv : Format::Text;
  if (airblast && o.vector) return Usage("--airblast has no vector sum: drop --ppv vector");
  // airblast can take precedence here only because airblast together with vector was refused just
  // before.
  o.kind = airblast ? PeakKind::Airblast : o.vector ? PeakKind::VectorSum : PeakKind::Component;
  // At least one of a table and --law is needed. With both, the table is still studied, and the
  // law goes along in request.law.
  if (!tables && !o.law) return Usage("no table given (or --law K,BETA)");
  // has_value() differs from a non-empty distance list exactly when one option is given without
  // the other.
  if (o.target.has_value() != !o.distances.empty())
    return Usage(o.target ? "--target needs --distance" : "--distance needs --target");
  // The pairs hold references to o.png and o.pdf, so both outputs are checked without copying
  // them.
  for (const auto& [option, out] : {std::pair<const char*, const std::string&>{"--png", o.png}, {"--pdf", o.pdf}}) {
    // An output not asked for (empty), or one IsDirectOutput accepts, is skipped.
    if (out.empty() || IsDirectOutput(out)) continue;
    // The output's folder (a link's target's) must exist before anything is read.
    std::error_code ec;
    // Absolute gives a bare file name a parent folder to test, because the parent of a relative
    // name such as "out.png" would otherwise be empty.
    const std::filesystem::path folder = std::filesystem::path(Absolute(FollowLinks(out))).parent_path();
    // The error_code overload does not throw; a folder that cannot be examined counts as missing.
    if (!std::filesystem::is_directory(folder, ec)) return Usage("the folder of '" + out + "' does not exist");
    if (tables) {
      // Only the table itself can be compared here. The record files it names are compared later
      // in beforeRecords, once the table has been read.
      const std::string refusal = OutputOverInput(option, out, {{o.table, "table"}});
      if (!refusal.empty()) return Usage(refusal);
    }
  }
  // One file named by both options is refused, since both charts would be written to it.
  if (!o.png.empty() && SameFile(o.png, o.pdf)) return Usage("--png and --pdf name the same file");
  return 0;
}

// Pads on the left only. A text as wide as width or wider comes back unchanged with no space,
// unlike AppendRight; Right("peak mm/s", 9) stays as it is, and "peak Pa" becomes "  peak Pa".
std::string Right(const std::string& s, size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Right(text, width) appended to `out` without a string for each column; a
// text as wide as its column or wider keeps one space before it.
void AppendRight(std::string& out, const std::string& text, size_t width) {
  // For example, "12" in width 6 gets 4 spaces, and a 7-character text in width 6 gets 1.
  out.append(text.size() < width ? width - text.size() : 1, ' ');
  out += text;
}

const char* PeakWords(PeakKind k) {
  switch (k) {
    case PeakKind::Component: return "largest component peak velocity";
    case PeakKind::VectorSum: return "peak vector sum";
    case PeakKind::Airblast: return "overpressure peak";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

// The listing written as it is made, a chunk at a time: a table of millions
// of events would otherwise be held whole, once more, as text.
class Listing {
 public:
  // Reserves one chunk plus some slack so that a full chunk and the row that completes it usually
  // fit without reallocating.
  explicit Listing(bool toStandardError) : toStandardError_(toStandardError) { text_.reserve(kChunk + 4096); }
  // Writes whatever is left when the listing leaves scope. RunSitelaw relies on this to finish the
  // listing before any chart is drawn.
  ~Listing() { Flush(); }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  // The writers append to this buffer directly and call Ready after each row.
  std::string& text() { return text_; }
  // Writes what is held once it makes a chunk.
  void Ready() {
    if (text_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (text_.empty()) return;
    // Sends the text to standard error when a picture is taking standard output.
    WriteCommandText(text_, toStandardError_);
    text_.clear();
  }

 private:
  // 1 MiB (1048576 bytes).
  static constexpr size_t kChunk = 1 << 20;
  bool toStandardError_;
  std::string text_;
};

// Holds references only, so it is valid only while the locals of RunSitelaw that it names are
// alive.
struct Result {
  const Options& o;
  const Events& events;
  const SiteLaw& law;
  const std::vector<DesignRow>& design;
};

void Text(const Result& r, Listing& out) {
  const bool air = r.o.kind == PeakKind::Airblast;
  const std::string unit = air ? "Pa" : "mm/s";
  const std::string sd = air ? "SD = D/W^1/3 (m/kg^1/3)" : "SD = D/W^1/2 (m/kg^1/2)";
  const SiteLaw& law = r.law;
  std::string& s = out.text();
  if (law.fitted) {
    s += "Site law of " + std::to_string(law.n) + " events, " + PeakWords(r.o.kind) + "\n";
  } else {
    s += "Site law given, " + std::string(PeakWords(r.o.kind)) + "\n";
  }
  s += std::string(air ? "  overpressure = " : "  PPV = ") + Significant(law.k, 4) + " x SD^-" + Shown(law.beta, 3) + " " + unit + ", " + sd + "\n";
  if (law.fitted) {
    // R2 is NaN when every peak is equal, and that case is written out in words instead of as a
    // number.
    s += "  R2 " + (std::isnan(law.r2) ? std::string("undefined (every peak equal)") : fixed(law.r2, 15, 4)) +
         ", s " + fixed(law.s, 15, 4) + " in log10 units, scaled distances " + Significant(law.sdMin, 4) +
         " to " + Significant(law.sdMax, 4) + "\n";
    // The degrees of freedom are n - 2: a fit of 10 events shows 8.
    s += "  upper bound at " + fixed(law.confidence * 100, 15, 1) + " %: t " + fixed(law.t, 15, 3) + " with " +
         std::to_string(law.n - 2) + " degrees of freedom\n";
  }
  if (!r.events.events.empty()) {
    // The peak header is right-aligned to 9 characters to match the widths used below.
    s += "\n  line  distance m  charge kg        SD    " + Right("peak " + unit, 9) + "  predicted      bound  record\n";
    // Column by column, without a string for each cell's padding.
    const std::string given = "(" + unit + " given)";
    for (const BlastEvent& e : r.events.events) {
      const auto b = Bound(law, e.scaledDistance);
      // The widths 6, 12, 11, 10, 13, 11 and 11 match the header's columns: "  line", "  distance
      // m", "  charge kg", "        SD", four spaces plus the 9-wide peak, "  predicted" and "
      // bound".
      AppendRight(s, std::to_string(e.line), 6);
      AppendRight(s, ValueCell(e.distance, 1), 12);
      AppendRight(s, ValueCell(e.charge, 2), 11);
      AppendRight(s, ValueCell(e.scaledDistance, 2), 10);
      AppendRight(s, ValueCell(e.peak, 2), 13);
      AppendRight(s, ValueCell(Predicted(law, e.scaledDistance), 2), 11);
      // A dash when Bound gives no value for this scaled distance.
      AppendRight(s, b ? ValueCell(*b, 2) : "-", 11);
      s += "  ";
      // Record names pass through Printable so that control bytes in a file name are escaped, not
      // sent to the terminal.
      s += e.file.empty() ? given : Printable(e.file);
      s += '\n';
      // Called after each row, so at most one chunk plus one row is held at a time.
      out.Ready();
    }
  }
  if (!r.design.empty()) {
    const std::string bound = law.fitted ? "on the " + fixed(law.confidence * 100, 15, 1) + " % bound" : "";
    // Dereferencing target is sound here: design is filled only inside RunSitelaw's if (o.target).
    s += "\nCharge per delay for " + Significant(*r.o.target, 3) + " " + unit + "\n";
    // The bound column appears only for a fitted law. Its header width of 2 + 20 matches the 22
    // used for each row's bound.
    s += "  distance m  on the line kg" + (law.fitted ? "  " + Right(bound + " kg", 20) : std::string()) + "\n";
    for (const DesignRow& d : r.design) {
      AppendRight(s, Shown(d.distance, 1), 12);
      AppendRight(s, Significant(d.charge50, 3), 16);
      // When a row has no chargeBound, that row simply ends without a bound column.
      if (d.chargeBound) AppendRight(s, Significant(*d.chargeBound, 3), 22);
      // A missing value counts as not extrapolated.
      if (d.extrapolated.value_or(false)) s += "  extrapolated";
      s += "\n";
    }
  }
}

nlohmann::ordered_json Number(std::optional<double> v) {
  // Null for a missing or non-finite value, because JSON has no NaN or infinity.
  return v && std::isfinite(*v) ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

// A value of the law: null when it is not a finite number above 0.
nlohmann::ordered_json Number(double v) {
  // std::isnormal rules out zero, subnormals, infinities and NaN, and v > 0 rules out negatives,
  // so only positive normal values are written.
  return std::isnormal(v) && v > 0 ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

void Json(const Result& r, Listing& out) {
  const SiteLaw& law = r.law;
  nlohmann::ordered_json j;
  j["events"] = r.events.events.size();
  j["k"] = law.k;
  j["beta"] = law.beta;
  j["r2"] = law.fitted ? Number(law.r2) : nullptr;
  j["s_log10"] = law.fitted ? Number(law.s) : nullptr;
  j["confidence"] = law.fitted ? Number(law.confidence) : nullptr;
  j["t"] = law.fitted ? Number(law.t) : nullptr;
  // Written as a two-element array [sdMin, sdMax], or null for a law given with --law.
  j["scaled_distance_range"] =
      law.fitted ? nlohmann::ordered_json::array({law.sdMin, law.sdMax}) : nlohmann::ordered_json(nullptr);
  j["design"] = nlohmann::ordered_json::array();
  for (const DesignRow& d : r.design) {
    nlohmann::ordered_json row;
    row["distance_m"] = d.distance;
    row["target_mm_s"] = d.target;
    row["charge_kg_50"] = d.charge50;
    row["charge_kg_bound"] = Number(d.chargeBound);
    row["extrapolated"] = d.extrapolated ? nlohmann::ordered_json(*d.extrapolated) : nlohmann::ordered_json(nullptr);
    j["design"].push_back(row);
  }
  // The rows one object at a time, in the bytes the whole object would have.
  const auto dump = [](const nlohmann::ordered_json& v) {
    // Compact output, with no indentation. Invalid UTF-8 in a string becomes U+FFFD instead of
    // making dump throw.
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string& s = out.text();
  // Assigns rather than appends; the listing is new and still empty when Json is called.
  s = dump(j);
  s.pop_back();  // the closing brace: rows and unit follow
  // ordered_json keeps keys in insertion order, so design is the last key before this, and rows
  // and unit continue the same object.
  s += ",\"rows\":[";
  bool first = true;
  for (const BlastEvent& e : r.events.events) {
    nlohmann::ordered_json row;
    row["file"] = e.file;
    row["line"] = e.line;
    row["distance_m"] = e.distance;
    row["charge_kg"] = e.charge;
    row["scaled_distance"] = e.scaledDistance;
    row["ppv_mm_s"] = e.peak;
    row["predicted_mm_s"] = Number(Predicted(law, e.scaledDistance));
    row["bound_mm_s"] = Number(Bound(law, e.scaledDistance));
    // A comma goes before every row except the first, so the array is well formed even when there
    // are no events.
    if (!first) s += ',';
    first = false;
    s += dump(row);
    out.Ready();
  }
  s += "],\"unit\":";
  s += dump(nlohmann::ordered_json(r.o.kind == PeakKind::Airblast ? "Pa" : "mm/s"));
  // Closes the object that the pop_back above left open.
  s += "}\n";
}

// A value of the law for CSV: empty when it is not a finite number above 0.
std::string Finite(double v) { return std::isnormal(v) && v > 0 ? ShortestDouble(v) : std::string(); }

void Csv(const Result& r, Listing& out) {
  std::string& s = out.text();
  // Unlike the text and JSON listings, this one also has each event's location and date.
  s += "line,file,location,date,distance_m,charge_kg,scaled_distance,ppv_mm_s,predicted_mm_s,bound_mm_s\n";
  for (const BlastEvent& e : r.events.events) {
    const auto b = Bound(r.law, e.scaledDistance);
    // Text fields are made valid UTF-8 before CsvField quotes them. Numbers use ShortestDouble,
    // the same function Finite uses for the law's values.
    s += std::to_string(e.line) + "," + CsvField(ValidUtf8(e.file)) + "," + CsvField(ValidUtf8(e.location)) + "," +
         CsvField(ValidUtf8(e.date)) + "," + ShortestDouble(e.distance) + "," + ShortestDouble(e.charge) + "," +
         ShortestDouble(e.scaledDistance) + "," + ShortestDouble(e.peak) + "," +
         Finite(Predicted(r.law, e.scaledDistance)) + "," + (b ? Finite(*b) : "") + "\n";
    out.Ready();
  }
}

}  // namespace

int RunSitelaw(const std::vector<std::string>& args, const SitelawCharts& charts) {
  Options o;
  const int usage = ParseArguments(args, o);
  // A negative status means the help was shown, which counts as success.
  if (usage < 0) return 0;
  if (usage != 0) return usage;
  // The chart needs Qt: without its writers here, the program that draws it does the whole run.
  if ((!o.png.empty() || !o.pdf.empty()) && !charts.png) {
    // With neither chart writers nor another program to hand the run to, the chart options are
    // refused as bad usage.
    if (!charts.handOver) return Usage("--png and --pdf are not built (this gvx was built without Qt)");
    return charts.handOver(args);
  }
  // Rises to 1 on any problem, but the listing and the charts are still produced.
  int status = 0;
  TableStudy study;
  if (!o.table.empty()) {
    StudyRequest request;
    request.path = o.table;
    request.kind = o.kind;
    request.confidence = o.confidence;
    request.reading = o.lenient ? RecordReading::Lenient : RecordReading::Strict;
    request.law = o.law;
    // Every file the table names is an input, on a row used or not: no
    // output may replace one.
    std::string refusal;
    // Runs with the table once it has been read and before any record is. A refusal set here is
    // captured by reference and turned into status 2 after StudyTable returns.
    request.beforeRecords = [&](const BlastTable& table) {
      // Relative record names are resolved against the table's folder by RecordPath.
      const std::string folder = std::filesystem::path(o.table).parent_path().string();
      ForgetInputs();
      ProtectInput(o.table);
      // Without --png or --pdf, no record has to be compared with an output.
      if (o.png.empty() && o.pdf.empty()) return true;
      std::string last;
      ForEachNamedFile(table, [&](int line, std::string_view file) {
        // Skips only a name repeated on consecutive rows; a name that returns after another is
        // checked again. After the first refusal, every later row is skipped.
        if (!refusal.empty() || file == last) return;
        last = file;
        const std::string path = RecordPath(folder, file);
        ProtectInput(path);
        // The refusal.empty() test keeps the first match, so --png is reported before --pdf.
        for (const auto& [option, out] : {std::pair<const char*, const std::string&>{"--png", o.png}, {"--pdf", o.pdf}})
          if (refusal.empty() && !out.empty() && !IsDirectOutput(out) && SameFile(out, path))
            refusal = std::string(option) + " '" + out + "' is the same file as the record '" + path + "' of line " +
                      std::to_string(line) + " of the table: nothing written";
      });
      return refusal.empty();
    };
    try {
      study = StudyTable(request);
    } catch (const FileError& e) {
      Diagnostic("gvx sitelaw", e.what());
      // A file error from the study gives status 1, with no listing.
      return 1;
    }
    if (!refusal.empty()) {
      Diagnostic("gvx sitelaw", refusal);
      return 2;
    }
    for (const Problem& p : study.table) Diagnostic("gvx sitelaw", o.table + ": " + AtLine(p));
    // A table that Refused rejects stops the run here, after its problems have been printed.
    if (Refused(study.table)) return 1;
    for (const Problem& p : study.events.readNotes) Diagnostic("gvx sitelaw", p.text);
    // Rows named and rows left out, in the table's order.
    std::vector<const Problem*> named;
    for (const auto* list : {&study.events.notes, &study.events.problems})
      for (const Problem& p : *list) named.push_back(&p);
    // stable_sort keeps the earlier order among rows with equal lines, so a note on a line is
    // printed before a problem on the same line, because notes were gathered first.
    std::stable_sort(named.begin(), named.end(), [](const Problem* a, const Problem* b) { return a->line < b->line; });
    for (const Problem* p : named) Diagnostic("gvx sitelaw", o.table + ": " + AtLine(*p));
    // Only the first kListedProblems rows left out are listed, and this line counts the rest.
    if (study.events.problemsUnlisted > 0)
      Diagnostic("gvx sitelaw", o.table + ": " + std::to_string(study.events.problemsUnlisted) +
                                    " more rows left out (the first " + std::to_string(kListedProblems) +
                                    " are named)");
    // Rows left out raise the status; notes alone do not.
    if (!study.events.problems.empty()) status = 1;
    if (o.kind == PeakKind::VectorSum) {
      // A peak the table gives may be a component's: say it is taken as it stands.
      size_t given = 0;
      int line = 0;
      for (const BlastEvent& e : study.events.events)
        if (e.file.empty() && given++ == 0) line = e.line;
      if (given > 0)
        Diagnostic("gvx sitelaw", o.table + ": --ppv vector: the ppv_mm_s of " + std::to_string(given) +
                                      (given == 1 ? " row" : " rows") + " (line " + std::to_string(line) +
                                      (given == 1 ? "" : " first") +
                                      ") taken as the table gives it, whichever peak it measured");
    }
  } else {
    // With no table, the event list stays empty and only the law, and any design, is printed.
    study.law = o.law;  // no table: the law is given
  }
  if (!study.law) {
    for (const Problem& p : study.fit) Diagnostic("gvx sitelaw", o.table + ": " + p.text);
    // No law means no fit. The fit's problems are printed and nothing else is written.
    return 1;
  }
  const SiteLaw law = *study.law;
  const Events& events = study.events;
  // Each value that ValuesBeyondNumbers reports sets status 1, but the listing still goes on.
  for (const Problem& p : ValuesBeyondNumbers(events.events, law)) {
    Diagnostic("gvx sitelaw", o.table + ": " + AtLine(p));
    status = 1;
  }
  std::vector<DesignRow> design;
  if (o.target) {
    // The design uses the scaling that matches the peak kind, and its problems set status 1 but do
    // not stop the listing.
    Design d = DesignCharges(law, *o.target, o.distances, ScalingOf(o.kind));
    for (const Problem& p : d.problems) Diagnostic("gvx sitelaw", p.text);
    if (!d.problems.empty()) status = 1;
    design = std::move(d.rows);
  }
  const Result r{o, events, law, design};
  {
    // The block makes Listing's destructor flush the text before any chart is drawn. The text goes
    // to standard error when either picture is written to standard output.
    Listing out(PictureOnStandardOutput(o.png) || PictureOnStandardOutput(o.pdf));
    if (o.format == Format::Json)
      Json(r, out);
    else if (o.format == Format::Csv)
      Csv(r, out);
    else
      Text(r, out);
  }
  if (charts.png && (!o.png.empty() || !o.pdf.empty())) {
    const SiteLawChartData chart{law, events.events, o.target, o.kind};
    try {
      if (!o.png.empty()) charts.png(chart, o.png);
      if (!o.pdf.empty())
        charts.pdf(chart, design, o.table.empty() ? std::string("law given") : o.table, o.pdf);
    } catch (const std::exception& e) {
      // A chart that fails to draw gives status 1 after the listing has already been written.
      Diagnostic("gvx sitelaw", e.what());
      return 1;
    }
  }
  return status;
}

}  // namespace gvx::cli
