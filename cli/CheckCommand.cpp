// gvx check: each record's verdict under limit rules of several countries.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analyses/Measurable.h"
#include "blasts/BlastsOnce.h"
#include "cli/CommandLine.h"
#include "cli/Csv.h"
#include "cli/Load.h"
#include "cli/Output.h"
#include "cli/Options.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "cli/Workers.h"
#include "common/Conversions.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/RecordReaders.h"
#include "standards/Rules.h"
#include "standards/Season.h"
#include "standards/VerdictText.h"
#include "standards/Verdicts.h"

namespace gvx::cli {

namespace {

using standards::Rule;
using standards::SeasonVerdict;
using standards::Verdict;

// The three outputs. --json and --csv each overwrite this field, so the last of them given
// decides. Text stays when neither appears.
enum class Format { Text, Json, Csv };

// Line().Parse fills these from the arguments. ParseArguments then derives seasonRules. RunCheck
// replaces records with the ones BlastsOnce keeps before any record is checked.
struct Options {
  // Each rule appears once, at the place where it was first named, because the --standard take
  // skips a rule already present.
  std::vector<const Rule*> rules;
  standards::Settings settings;
  Format format = Format::Text;
  // 0 (not given) makes RunCheck use AvailableProcessors().
  int jobs = 0;
  bool listRules = false;
  bool lenient = false;  // --lenient
  bool points = false;   // --points: the points behind the verdicts instead of them
  std::vector<std::string> records;
  // Filled by filtering `rules` in order. The k-th season mark a record keeps therefore belongs to
  // seasonRules[k].
  std::vector<const Rule*> seasonRules;  // the rules among `rules` that also limit a season
};

// --distance and --microphone: a decimal number.
std::string TakeSetting(Options& o, const std::string& option, const std::vector<std::string>& v) {
  // Parse refuses a missing value with the row's `missing` text before calling take, so v[0] is
  // always there.
  const auto n = OptionNumber(v[0]);
  if (!n) return option + " needs a number, not '" + v[0] + "'";
  (option == "--distance" ? o.settings.distance : o.settings.microphone) = *n;
  return {};
}

using Words = std::vector<std::string>;

// Built once, on the first call, and shared by Usage and ParseArguments, so the help and the
// parser read the same table.
const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "check",
      .preamble = "usage: gvx check --standard NAME[,NAME...] [options] RECORD...\n"
                  "       gvx check --standards\n"
                  "\n"
                  "Loads each record as the analysis window does and says, under each rule\n"
                  "named, whether it complies or exceeds the limit: the governing channel, the\n"
                  "measured and allowed values, the frequency and time of the worst value, the\n"
                  "margin in percent of the allowed value (negative when over it), and the\n"
                  "method in words a report can quote. Frequency-dependent rules are checked\n"
                  "half-period by half-period (the velocity-frequency view's method), not only\n"
                  "at the peak. Nothing is written next to the records.\n"
                  "\n"
                  "Season rules (as2187.2-comfort, as2187.2-airblast) also limit the records\n"
                  "of each calendar year of their dates (line 3): after the records' lines,\n"
                  "one season line per year and rule gives how many records were over the\n"
                  "season's value and their share against the share allowed. A record\n"
                  "without a readable date is named on standard error and left out of the\n"
                  "season.\n"
                  "\n"
                  "Each blast counts once: a file given again (the same path, or a link to a\n"
                  "file given before) is checked once, and a record that the analyses wrote\n"
                  "(weighted, filtered, displacement, acceleration or simulated: the label at\n"
                  "the end of the path on its line 2, or equipment 106 with a \"0\" appended on\n"
                  "line 3) is not a blast. Both are named on standard error and left out of\n"
                  "the verdicts and the seasons, with no effect on the exit status unless no\n"
                  "record is left (status 1).\n"
                  "\n",
      .column = 20,
      .options =
          {
              {.names = "--standard",
               .label = "--standard NAMES",
               .help = "rules to check, separated by commas (the option may be\n"
                       "repeated); --standards lists them with their sources\n"
                       "(the figures of the usbm-ri8507 rules come from\n"
                       "secondary sources)",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // Splits the value at commas. For "a,b", debut 0 gives fin 1 and "a", then debut
                 // 2 gives fin 3 (npos clipped to the size) and "b", then debut 4 ends the loop.
                 // The `<=` lets the part after the last comma be read.
                 size_t debut = 0;
                 while (debut <= v[0].size()) {
                   const size_t fin = std::min(v[0].find(',', debut), v[0].size());
                   const std::string nom = v[0].substr(debut, fin - debut);
                   const Rule* r = standards::FindRule(nom);
                   // The first unknown name refuses the whole option. Names before it in the same
                   // value stay added, but the refusal ends parsing anyway.
                   if (!r) return "no rule named '" + nom + "' (gvx check --standards lists them)";
                   // A rule named twice, in one value or across repeated options, keeps its first
                   // position.
                   if (std::find(o.rules.begin(), o.rules.end(), r) == o.rules.end()) o.rules.push_back(r);
                   debut = fin + 1;
                 }
                 return {};
               },
               .missing = "--standard needs rule names"},
              {.names = "--standards",
               .label = nullptr,
               .help = "",
               .take = Set<Options, &Options::listRules>},
              {.names = "--distance",
               .label = "--distance METRES",
               .help = "distance from the blast to the structure, for\n"
                       "30cfr816.67-distance (a point or the user's decimal\n"
                       "separator, as for --microphone)",
               .values = 1,
               .take = TakeSetting,
               .missing = "--distance needs a number"},
              {.names = "--microphone",
               .label = "--microphone HZ",
               .help = "the microphone's lower frequency limit (0.1, 2 or 6 Hz),\n"
                       "for 30cfr816.67-airblast",
               .values = 1,
               .take = TakeSetting,
               .missing = "--microphone needs a number"},
              {.names = "--json",
               .label = "--json",
               .help = "one JSON object per record and rule and line, with the\n"
                       "keys file, standard, verdict (complies or exceeds),\n"
                       "channel, measured, allowed, unit (mm/s or dB),\n"
                       "measured_mm_s and allowed_mm_s (null for dB),\n"
                       "frequency_hz, time_s, margin_percent, method, and for\n"
                       "fr1994 points, points_above and worst_point_ratio;\n"
                       "a season line is an object with the keys season\n"
                       "(the year), standard, records, over, share_percent,\n"
                       "allowed_share_percent, threshold, unit, verdict and\n"
                       "method",
               .take = [](Options& o, const std::string&, const Words&) {
                 // The lambda's return type is deduced, so it returns std::string() rather than {}
                 // to match the table's function pointer.
                 o.format = Format::Json;
                 return std::string();
               }},
              {.names = "--csv",
               .label = "--csv",
               .help = "the same columns as CSV, one row per record and rule;\n"
                       "with a season rule, the columns season, records, over\n"
                       "and share_percent more, filled on the season rows",
               .take = [](Options& o, const std::string&, const Words&) {
                 o.format = Format::Csv;
                 return std::string();
               }},
              SwitchRow<Options, &Options::points>("--points",
                                                  "every point behind each verdict instead of the verdicts,\n"
                                                  "as CSV with the header record,rule,channel,frequency_hz,\n"
                                                  "velocity_mm_s,allowed_mm_s,ratio,time_s: the half-periods\n"
                                                  "(fr1994: those from 1 to 100 Hz, against the curve), or\n"
                                                  "each channel's peak for a rule that does not follow the\n"
                                                  "frequency; none for an airblast rule. Numbers with a\n"
                                                  "point, shortest exact. Not with --csv or --json; no\n"
                                                  "season lines, the exit status is the same"),
              {.names = "-j",
               .label = "-j N",
               .help = "check N records at once in worker processes (default:\n"
                       "the number of processors); the output of each record\n"
                       "stays together and in the order given",
               .values = 1,
               .take = TakeJobs<Options>,
               .missing = kJobsRefusal,
               .joined = true},
              SwitchRow<Options, &Options::lenient>("--lenient", "check a record whose header fields do not convert, whose\n"
                                                                 "sampling rate is below 1024, whose sample lines do not\n"
                                                                 "convert or that is cut short as the\n"
                                                                 "window reads it (default values and zeros), with a line\n"
                                                                 "on standard error naming the fields; without it such a\n"
                                                                 "record is refused"),
              EndRow<Options>("--", "what follows is a record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "Exit status: 0 every record complies with every rule; 3 some record or\n"
                  "season exceeds a limit; 1 some record could not be read or checked, or was\n"
                  "left out of its season for want of a date (reported on standard error, the\n"
                  "others are still checked; 1 wins over 3); 2 bad usage (an unknown rule, a\n"
                  "missing or negative --distance, ...), before any record.\n",
      .argument = Append<Options, &Options::records>,
      .dashIsOption = true};
  return line;
}

// Writes the message and the help to standard error and gives status 2.
int Usage(const std::string& message) { return Line().Usage(message); }

// 0 when usable, -1 for the help or the list, else the exit status.
int ParseArguments(const std::vector<std::string>& args, Options& o) {
  // Nonzero from Parse passes through: -1 after -h, 2 after a refusal. RunCheck turns -1 into
  // status 0.
  if (const int status = Line().Parse(args, o)) return status;
  // --standards skips every check below, so it needs neither a rule nor a record.
  if (o.listRules) return -1;
  if (o.rules.empty()) return Usage("no rule given (--standard NAME)");
  // The points replace the verdict rows, so they cannot share standard output with CSV or JSON
  // rows.
  if (o.points && o.format != Format::Text) return Usage("--points does not combine with --csv or --json");
  for (const Rule* r : o.rules)
    if (r->season) o.seasonRules.push_back(r);
  if (o.records.empty()) return Usage("no record given");
  // Empty when every rule named has the setting it needs, otherwise the text of the refusal.
  const std::string manque = standards::MissingSettings(o.rules, o.settings);
  if (!manque.empty()) return Usage(manque);
  return 0;
}

void ListRules() {
  // One block per rule, with a line for a needed setting and one for a season limit.
  for (const Rule& r : standards::Rules()) {
    std::printf("%s\n  %s\n  source: %s\n  limit: %s\n  frequency: %s\n", r.name.c_str(), r.title.c_str(),
                r.source.c_str(), r.limit.c_str(), r.frequency.c_str());
    if (r.setting == standards::SettingKind::Distance) std::printf("  needs: --distance METRES\n");
    if (r.setting == standards::SettingKind::Microphone) std::printf("  needs: --microphone HZ\n");
    if (r.season)
      std::printf("  season: at most %s %% of a calendar year's records over %s %s\n",
                  standards::MethodNumber(r.season->sharePercent, 0).c_str(),
                  standards::MethodNumber(r.season->value, 0).c_str(),
                  r.quantity == standards::Quantity::Overpressure ? "dB" : "mm/s");
  }
}

// Sixteen columns, in the order Csv writes them. RunCheck inserts kSeasonCsvColumns just before
// the final newline when a season rule is checked.
constexpr const char* kCsvHeader =
    "file,standard,verdict,channel,measured,allowed,unit,measured_mm_s,allowed_mm_s,frequency_hz,time_s,"
    "margin_percent,points,points_above,worst_point_ratio,method\n";
// Printed once by RunCheck before any worker starts, so each record adds only rows.
constexpr const char* kPointsHeader = "record,rule,channel,frequency_hz,velocity_mm_s,allowed_mm_s,ratio,time_s\n";

// The points behind a verdict, one CSV row each.
std::string PointsCsv(const std::string& fichier, const Verdict& v) {
  std::string s;
  // The prefix is built once per verdict. Only the file is quoted through CsvField; the rule name
  // goes in as it is.
  const std::string debut = CsvField(fichier) + "," + v.rule + ",";
  for (const standards::ExaminedPoint& p : v.examined)
    s += debut + p.channel + "," + ShortestDouble(p.frequency) + "," + ShortestDouble(p.velocity) + "," +
         ShortestDouble(p.allowed) + "," + ShortestDouble(p.ratio) + "," + ShortestDouble(p.time) + "\n";
  return s;
}

// With a season rule, each row has these columns more, filled on the season rows.
constexpr const char* kSeasonCsvColumns = ",season,records,over,share_percent";

using standards::VerdictWord;

std::string Json(const std::string& fichier, const Verdict& v) {
  // ordered_json keeps the keys in the order assigned here, which is the order the --json help
  // lists.
  nlohmann::ordered_json j;
  j["file"] = fichier;
  // A path that is not valid UTF-8 also gets its bytes in hexadecimal, since the "file" string is
  // dumped with replacement characters.
  if (!IsUtf8(fichier)) j["file_hex"] = Hexadecimal(fichier);
  j["standard"] = v.rule;
  j["verdict"] = VerdictWord(v);
  j["channel"] = v.channel;
  j["measured"] = v.measured;
  j["allowed"] = v.allowed;
  j["unit"] = v.unit;
  const bool vitesse = v.unit == "mm/s";
  // Only a velocity verdict fills the mm/s keys; a dB verdict writes null to both.
  j["measured_mm_s"] = vitesse ? nlohmann::ordered_json(v.measured) : nlohmann::ordered_json(nullptr);
  j["allowed_mm_s"] = vitesse ? nlohmann::ordered_json(v.allowed) : nlohmann::ordered_json(nullptr);
  j["frequency_hz"] = v.frequency;
  j["time_s"] = v.time;
  j["margin_percent"] = v.margin;
  j["method"] = v.method;
  // A negative count means the verdict has no points, and the three keys are left out rather than
  // written null.
  if (v.points >= 0) {
    j["points"] = v.points;
    j["points_above"] = v.pointsAbove;
    j["worst_point_ratio"] = v.worstRatio;
  }
  // Compact, one object per line. The replace handler substitutes invalid UTF-8 instead of letting
  // dump throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// `end`: the empty season columns, when there are any.
std::string Csv(const std::string& fichier, const Verdict& v, const std::string& end) {
  const bool vitesse = v.unit == "mm/s";
  std::string s = CsvField(fichier) + "," + v.rule + "," + VerdictWord(v) + "," + v.channel + "," +
                  ShortestDouble(v.measured) + "," + ShortestDouble(v.allowed) + "," + v.unit + "," +
                  (vitesse ? ShortestDouble(v.measured) : "") +
                  "," + (vitesse ? ShortestDouble(v.allowed) : "") + "," + ShortestDouble(v.frequency) + "," +
                  ShortestDouble(v.time) + "," + ShortestDouble(v.margin) + ",";
  // With no points, ",," leaves points, points_above and worst_point_ratio as three empty fields,
  // keeping sixteen columns.
  if (v.points >= 0)
    s += std::to_string(v.points) + "," + std::to_string(v.pointsAbove) + "," + ShortestDouble(v.worstRatio);
  else
    s += ",,";
  // `end` is ",,,," when a season rule is checked, four empty fields under season, records, over
  // and share_percent.
  return s + "," + CsvField(v.method) + end + "\n";
}

// A season verdict uses the same words as a record's verdict.
const char* SeasonWord(const SeasonVerdict& v) { return VerdictWord(v.complies); }

std::string SeasonJson(const SeasonVerdict& v) {
  nlohmann::ordered_json j;
  j["season"] = v.year;
  j["standard"] = v.rule;
  j["records"] = v.records;
  j["over"] = v.over;
  j["share_percent"] = v.share;
  j["allowed_share_percent"] = v.allowedShare;
  j["threshold"] = v.value;
  j["unit"] = v.unit;
  j["verdict"] = SeasonWord(v);
  j["method"] = v.method;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// A season row: the record columns empty but the rule, the verdict and the method.
std::string SeasonCsv(const SeasonVerdict& v) {
  // Thirteen commas after the verdict leave the twelve record fields from channel to
  // worst_point_ratio empty, so the method and the four season fields fall under their header
  // columns.
  return "," + v.rule + "," + SeasonWord(v) + std::string(13, ',') + CsvField(v.method) + "," + std::to_string(v.year) +
         "," + std::to_string(v.records) + "," + std::to_string(v.over) + "," + ShortestDouble(v.share) + "\n";
}

std::string SeasonTextLine(const SeasonVerdict& v) {
  // snprintf cuts the rule, word and count text at the buffer's size. The method is appended
  // outside the buffer, so it is never cut.
  char ligne[512];
  std::snprintf(ligne, sizeof ligne, "  %-22s %-9s %s\n", v.rule.c_str(), SeasonWord(v),
                standards::SeasonCountText(v).c_str());
  return ligne + ("      " + v.method + "\n");
}

// What a record gives its seasons, kept for the parent: whether it printed,
// then per season rule 'o' (over the season's value), 'u' (not over) or 'x'
// (no verdict), then its year or '-' when it has no readable date.
std::string SeasonResult(bool printed, const std::string& marks, const std::optional<standards::CalendarDate>& d) {
  // With two season rules, a printed record over the first rule and under the second keeps "pou"
  // then its year's digits. Without a date it keeps "pou-".
  return (printed ? "p" : "n") + marks + (d ? std::to_string(d->year) : std::string("-"));
}

// The season lines after the records' lines: per calendar year, each season
// rule's verdict; 3 when some season exceeds, else 0.
int WriteSeasons(const Options& o, const std::vector<std::string>& results) {
  // Each result holds n marks between the printed flag and the year, so the year starts at index
  // n+1.
  const size_t n = o.seasonRules.size();
  std::vector<std::vector<standards::SeasonEntry>> entries(n);
  bool printed = false;
  for (const std::string& r : results) {
    // A record that failed to load returns before KeepRecordResult, leaving a result shorter than
    // a flag, n marks and one year character.
    if (r.size() < n + 2) continue;  // a record that could not be read
    // A record without a date still counts as printed, since the check for '-' comes after.
    printed = printed || r[0] == 'p';
    if (r[n + 1] == '-') continue;
    int year = 0;
    std::from_chars(r.data() + n + 1, r.data() + r.size(), year);
    for (size_t k = 0; k < n; ++k)
      if (r[k + 1] != 'x') entries[k].push_back({year, r[k + 1] == 'o'});
  }
  std::vector<SeasonVerdict> verdicts;
  for (size_t k = 0; k < n; ++k) {
    // Verdicts are gathered rule by rule. The stable sort below groups them by year while keeping
    // the rules' given order within a year.
    const auto v = standards::SeasonVerdictsOf(*o.seasonRules[k], entries[k]);
    verdicts.insert(verdicts.end(), v.begin(), v.end());
  }
  // Year by year, each year's rules in the order given.
  std::stable_sort(verdicts.begin(), verdicts.end(),
                   [](const SeasonVerdict& a, const SeasonVerdict& b) { return a.year < b.year; });
  std::string text;
  int status = 0;
  for (size_t i = 0; i < verdicts.size(); ++i) {
    const SeasonVerdict& v = verdicts[i];
    // In text, each year gets a heading. It has a blank line before it unless nothing has been
    // printed yet, so the first season block does not open with an empty line.
    if (o.format == Format::Text && (i == 0 || verdicts[i - 1].year != v.year))
      text += std::string(printed || i > 0 ? "\n" : "") + "season " + std::to_string(v.year) + "\n";
    text += o.format == Format::Json  ? SeasonJson(v)
              : o.format == Format::Csv ? SeasonCsv(v)
                                        : SeasonTextLine(v);
    // Any exceeding season makes the status 3. The caller decides whether it overrides another
    // status.
    if (!v.complies) status = 3;
  }
  // The points stand alone on standard output; the seasons still give the status.
  if (!o.points) WriteOutput(text.data(), text.size());
  return status;
}

// One record: its verdicts on standard output (in text, a blank line
// between records that print); 0, 3 or 1. The record is checked once, then
// each rule gives its verdict or its own refusal.
int CheckRecord(const Options& o, const std::string& chemin) {
  // Any failure while loading or in the record-wide checks refuses the whole record: no verdict,
  // no season result kept.
  try {
    LoadOrThrow(chemin, o.lenient, "gvx check");
    standards::CheckStatedRate();
    standards::CheckMeasurable(o.rules);
  } catch (const std::exception& e) {
    const std::string m = e.what();
    // The path is added in front only when the message does not already contain it.
    Diagnostic("gvx check", m.find(chemin) == std::string::npos ? chemin + ": " + m : m);
    return 1;
  }
  int statut = 0;
  std::string sortie, marks;
  // Record rows get four empty season fields so they have as many columns as the extended header.
  const std::string csvEnd = o.seasonRules.empty() ? "" : ",,,,";
  // A rule that throws fails only itself. The others still give their verdicts, and the season
  // mark for it is 'x'.
  for (const Rule* r : o.rules) {
    try {
      const Verdict v = standards::VerdictOf(*r, o.settings);
      sortie += o.points                  ? PointsCsv(chemin, v)
                : o.format == Format::Json  ? Json(chemin, v)
                : o.format == Format::Csv ? Csv(chemin, v, csvEnd)
                                          : standards::VerdictText(v);
      // Exceeding sets 3 only over 0; a later refusal sets 1 unconditionally, so 1 wins over 3.
      if (!v.complies && statut == 0) statut = 3;
      // One mark per season rule in the order of `rules`, matching seasonRules[k].
      if (r->season) marks += standards::OverSeasonValue(*r, v) ? 'o' : 'u';
    } catch (const std::exception& e) {
      Diagnostic("gvx check", chemin + ": " + e.what());
      statut = 1;
      if (r->season) marks += 'x';
    }
  }
  // In text the path heads the record's verdicts. With --points the path is already in each row.
  if (o.format == Format::Text && !o.points && !sortie.empty()) sortie = Printable(chemin) + "\n" + sortie;
  WriteRecordText(sortie);
  // Motion the verdicts did not see is said beside them, or beside "no motion recorded".
  if (!sortie.empty() || (!HoldsAccelerations(Etat.NumeroAppareil) && NoMotionRecorded())) {
    // Flushing first puts this record's standard output ahead of its notes on standard error.
    FlushOutput();
    for (const std::string& note : standards::IgnoredMargins(o.rules)) Diagnostic("gvx check", chemin + ": " + note);
  }
  if (!o.seasonRules.empty()) {
    const auto date = standards::RecordDate();
    // Its verdicts stand, but the season it belongs to is unknown: said, and a failure.
    if (!date && marks.find_first_not_of('x') != std::string::npos) {
      int32_t pos = 1;
      std::string fields;
      // The three header fields are joined with commas to quote them in the message.
      for (int k = 0; k < 3; ++k) fields += (k ? "," : "") + IndiqueDateheure(Etat.LigneEnTete, pos);
      Diagnostic("gvx check", chemin + ": no readable date (month, day and year \"" + fields +
                                  "\" on line 3): left out of the season");
      statut = 1;
    }
    // Kept even with no date ('-'), so the parent still learns whether the record printed.
    KeepRecordResult(SeasonResult(!sortie.empty(), marks, date));
  }
  return statut;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
  Options o;
  const int usage = ParseArguments(args, o);
  // -1 comes from -h or --standards. The list is printed only when --standards was given; the help
  // was already printed by Parse.
  if (usage < 0) {
    if (o.listRules) ListRules();
    return 0;
  }
  if (usage != 0) return usage;
  {
    // Repeated paths and analysis-made records are reported and dropped here, before any output,
    // so they never reach the workers or the seasons.
    blasts::BlastsGiven given = blasts::BlastsOnce(o.records);
    for (const Problem& p : given.problems)
      Diagnostic("gvx check", p.text + (p.kind == ProblemKind::Repeat ? ", checked and counted once" : ": left out"));
    o.records = std::move(given.kept);
  }
  // Everything given was dropped, so there is nothing to check and the status is 1.
  if (o.records.empty()) {
    Diagnostic("gvx check", "no blast record left to check");
    return 1;
  }
  // Headers go out before the workers so they come first, once, whatever the job count.
  if (o.points) std::fputs(kPointsHeader, stdout);
  if (o.format == Format::Csv) {
    std::string header = kCsvHeader;
    // For example, "...,method\n" becomes "...,method,season,records,over,share_percent\n".
    if (!o.seasonRules.empty()) header.insert(header.size() - 1, kSeasonCsvColumns);
    std::fputs(header.c_str(), stdout);
  }
  const int jobs = o.jobs > 0 ? o.jobs : AvailableProcessors();
  std::vector<std::string> results;
  // Each record runs CheckRecord in a worker and is named by its path in the worker's messages. In
  // text (not --points) a "\n" separates the records' output. Season results are collected only
  // when a season rule needs them.
  const auto statuts = RunInWorkers(
      o.records.size(), jobs,
      [&](size_t i) { return CheckRecord(o, o.records[i]); },
      [&](size_t i) { return o.records[i]; }, "gvx check", o.format == Format::Text && !o.points ? "\n" : nullptr,
      o.seasonRules.empty() ? nullptr : &results);
  int statut = 0;
  for (int s : statuts) {
    // A worker's 2 is reported as 1. Any 1 then stays, because 3 is taken only over 0.
    if (s == 1 || s == 2) statut = 1;
    else if (s == 3 && statut == 0) statut = 3;
  }
  // The seasons can raise 0 to 3, but never replace a 1.
  if (!o.seasonRules.empty() && WriteSeasons(o, results) == 3 && statut == 0) statut = 3;
  return statut;
}

}  // namespace gvx::cli
