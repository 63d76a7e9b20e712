/*
 * Turns a RecordReport into one compact line of JSON and back again. Top-level sections have keys,
 * but each struct inside them is a positional array. So every writer helper and its reader
 * (Peak/PeakOf, Law/LawOf, VerdictJson/VerdictFrom) must keep the same index order. Empty
 * optionals become null. nlohmann's dump also writes NaN and infinities as null, so Number reads
 * those back as NaN. Unit and channel texts are mapped back to string literals by Literal. Any
 * JSON error on reading becomes a gvx Error.
 */
#include "blastreport/ReportJson.h"

#include <cmath>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/Errors.h"

namespace gvx::blastreport {

namespace {

using Json = nlohmann::json;

// The texts a report points at rather than holds.
const char* Literal(const std::string& text) {
  // The returned pointer is the literal itself, not the parsed text, so it stays valid after the
  // Json is destroyed; any text outside these seven throws.
  for (const char* s : {"radial", "transverse", "vertical", "dB", "kPa", "mm/s", "mg"})
    if (text == s) return s;
  throw Error("a report names the unknown unit or channel '" + text + "'");
}

// A number that is not finite comes back as such (JSON has none).
double Number(const Json& j) { return j.is_null() ? std::numeric_limits<double>::quiet_NaN() : j.get<double>(); }
// A present but non-finite value is also dumped as null, so OptionalNumber returns it as empty
// rather than NaN.
Json Optional(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }
std::optional<double> OptionalNumber(const Json& j) {
  return j.is_null() ? std::nullopt : std::optional<double>(j.get<double>());
}

// Layout [value, decimals, unit, hertz]; PeakOf reads the same four positions, the unit through
// Literal.
Json Peak(const ChannelPeak& p) { return {p.value, p.decimals, p.unit, p.hertz}; }
ChannelPeak PeakOf(const Json& j) { return {Number(j[0]), j[1].get<int>(), Literal(j[2].get<std::string>()), Number(j[3])}; }

// Fourteen law fields in a fixed order that LawOf reads back index by index: a new field must take
// the same position in both.
Json Law(const sitelaw::SiteLaw& l) {
  return {l.a, l.b, l.k, l.beta, l.fitted, l.n, l.r2, l.s, l.meanX, l.sxx, l.confidence, l.t, l.sdMin, l.sdMax};
}
sitelaw::SiteLaw LawOf(const Json& j) {
  sitelaw::SiteLaw l;
  l.a = Number(j[0]);
  l.b = Number(j[1]);
  l.k = Number(j[2]);
  l.beta = Number(j[3]);
  l.fitted = j[4].get<bool>();
  l.n = j[5].get<int>();
  l.r2 = Number(j[6]);
  l.s = Number(j[7]);
  l.meanX = Number(j[8]);
  l.sxx = Number(j[9]);
  l.confidence = Number(j[10]);
  l.t = Number(j[11]);
  l.sdMin = Number(j[12]);
  l.sdMax = Number(j[13]);
  return l;
}

// Thirteen verdict fields by position, mirrored index for index in VerdictFrom.
Json VerdictJson(const standards::Verdict& v) {
  return {v.rule,   v.complies, v.channel, v.measured, v.allowed,     v.unit,      v.frequency,
          v.time,   v.margin,   v.method,  v.points,   v.pointsAbove, v.worstRatio};
}
standards::Verdict VerdictFrom(const Json& j) {
  standards::Verdict v;
  v.rule = j[0].get<std::string>();
  v.complies = j[1].get<bool>();
  v.channel = j[2].get<std::string>();
  v.measured = Number(j[3]);
  v.allowed = Number(j[4]);
  v.unit = j[5].get<std::string>();
  v.frequency = Number(j[6]);
  v.time = Number(j[7]);
  v.margin = Number(j[8]);
  v.method = j[9].get<std::string>();
  v.points = j[10].get<int>();
  v.pointsAbove = j[11].get<int>();
  v.worstRatio = Number(j[12]);
  return v;
}

}  // namespace

// Numbers go out at full double precision, so finite values read back unchanged; each section is
// keyed so ReportFromJson can find it with at().
std::string ReportToJson(const RecordReport& r) {
  Json j;
  j["file"] = r.file;
  j["date"] = r.date;
  j["hour"] = r.hour;
  j["numbers"] = {r.recordNumber, r.equipmentNumber, r.samplingRate, r.samples};
  j["sensitivity"] = r.sensitivity;
  const BlastDetails& d = r.details;
  j["details"] = {Optional(d.distance), Optional(d.charge), d.location,   d.instrument,
                  d.calibrated,         d.measuredBy,       d.analysedBy, d.notes};
  j["scaled"] = {Optional(r.groundScaledDistance), Optional(r.airScaledDistance)};
  j["flags"] = {r.accelerometer, r.usUnits};
  for (const MotionPeak& m : r.motion)
    j["motion"].push_back({m.channel, Peak(m.peak), m.time, Optional(m.acceleration), Optional(m.displacement)});
  j["sum"] = {Optional(r.vectorSum), Optional(r.vectorSumTime)};
  j["acoustic"] = {Peak(r.acoustic), Optional(r.acousticPascals), Optional(r.acousticDecibels), r.acousticHertz};
  // Set to an empty array first so a report with no rules still has the key ReportFromJson looks
  // up.
  j["rules"] = Json::array();
  for (const RuleResult& rr : r.rules)
    j["rules"].push_back({rr.rule->name, rr.verdict ? VerdictJson(*rr.verdict) : Json(nullptr), rr.refusal});
  j["settings"] = {Optional(r.settings.distance), Optional(r.settings.microphone)};
  j["year"] = r.year ? Json(*r.year) : Json(nullptr);
  if (r.prediction) {
    const Prediction& p = *r.prediction;
    j["prediction"] = {Law(p.law), p.scaledDistance, p.predicted, Optional(p.bound), p.measured};
  } else {
    j["prediction"] = nullptr;
  }
  const sitelaw::RecordPeaks& lp = r.lawPeaks;
  j["law_peaks"] = {lp.equipment, lp.component, Optional(lp.vectorSum), lp.overpressure, lp.date};
  j["chart"] = r.chartRule;
  // An indent of -1 writes no line breaks, keeping the report on one line;
  // error_handler_t::replace turns invalid UTF-8 in names or notes into replacement characters
  // instead of throwing.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// at() throws on a missing key or index and get<> on a wrong type, both as Json::exception,
// rewrapped below; Literal and FindRule throw Error themselves and pass through.
RecordReport ReportFromJson(const std::string& text) {
  RecordReport r;
  try {
    const Json j = Json::parse(text);
    r.file = j.at("file").get<std::string>();
    r.date = j.at("date").get<std::string>();
    r.hour = j.at("hour").get<std::string>();
    const Json& n = j.at("numbers");
    r.recordNumber = n.at(0).get<int32_t>();
    r.equipmentNumber = n.at(1).get<int32_t>();
    r.samplingRate = n.at(2).get<int32_t>();
    r.samples = n.at(3).get<int32_t>();
    r.sensitivity = j.at("sensitivity").get<std::string>();
    const Json& d = j.at("details");
    r.details = {OptionalNumber(d.at(0)),         OptionalNumber(d.at(1)),      d.at(2).get<std::string>(),
                 d.at(3).get<std::string>(),      d.at(4).get<std::string>(),   d.at(5).get<std::string>(),
                 d.at(6).get<std::string>(),      d.at(7).get<std::string>()};
    r.groundScaledDistance = OptionalNumber(j.at("scaled").at(0));
    r.airScaledDistance = OptionalNumber(j.at("scaled").at(1));
    r.accelerometer = j.at("flags").at(0).get<bool>();
    r.usUnits = j.at("flags").at(1).get<bool>();
    // Reads into slots 0 to 2 only: extra channels are ignored, fewer make at() throw.
    for (size_t k = 0; k < 3; ++k) {
      const Json& m = j.at("motion").at(k);
      r.motion[k] = {Literal(m.at(0).get<std::string>()), PeakOf(m.at(1)), Number(m.at(2)), OptionalNumber(m.at(3)),
                     OptionalNumber(m.at(4))};
    }
    r.vectorSum = OptionalNumber(j.at("sum").at(0));
    r.vectorSumTime = OptionalNumber(j.at("sum").at(1));
    const Json& a = j.at("acoustic");
    r.acoustic = PeakOf(a.at(0));
    r.acousticPascals = OptionalNumber(a.at(1));
    r.acousticDecibels = OptionalNumber(a.at(2));
    r.acousticHertz = Number(a.at(3));
    for (const Json& rr : j.at("rules")) {
      const std::string name = rr.at(0).get<std::string>();
      const standards::Rule* rule = standards::FindRule(name);
      if (!rule) throw Error("a report names the unknown rule '" + name + "'");
      // The refusal text is kept whatever the verdict slot holds; the verdict is set only when
      // that slot is not null.
      RuleResult result{rule, std::nullopt, rr.at(2).get<std::string>()};
      if (!rr.at(1).is_null()) result.verdict = VerdictFrom(rr.at(1));
      r.rules.push_back(std::move(result));
    }
    r.settings.distance = OptionalNumber(j.at("settings").at(0));
    r.settings.microphone = OptionalNumber(j.at("settings").at(1));
    if (!j.at("year").is_null()) r.year = j.at("year").get<int>();
    // A null prediction leaves r.prediction empty; otherwise the five positions match what
    // ReportToJson writes.
    if (const Json& p = j.at("prediction"); !p.is_null())
      r.prediction = Prediction{LawOf(p.at(0)), Number(p.at(1)), Number(p.at(2)), OptionalNumber(p.at(3)),
                                Number(p.at(4))};
    const Json& lp = j.at("law_peaks");
    r.lawPeaks = {lp.at(0).get<int>(), Number(lp.at(1)), OptionalNumber(lp.at(2)), Number(lp.at(3)),
                  lp.at(4).get<std::string>()};
    r.chartRule = j.at("chart").get<int>();
  } catch (const Json::exception& e) {
    throw Error(std::string("a record's report could not be read back: ") + e.what());
  }
  return r;
}

}  // namespace gvx::blastreport
