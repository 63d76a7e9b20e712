#include "standards/Rules.h"

#include <limits>

namespace gvx::standards {

namespace {

constexpr double kInfini = std::numeric_limits<double>::infinity();

// DIN 4150-3:1999-02, Table 1, foundation values of short-term vibration:
// 1-10 Hz one value, 10-50 Hz and 50-100 Hz rising between the band values,
// the 100 Hz value above 100 Hz (the table's footnote allows at least it).
Rule Din(int ligne, const char* batiments, double a, double b, double c) {
  Rule r;
  r.name = "din4150-3-line" + std::to_string(ligne);
  r.title = std::string("DIN 4150-3, line ") + std::to_string(ligne) + " (" + batiments + ")";
  r.source = "DIN 4150-3:1999-02, Table 1, line " + std::to_string(ligne) +
             ", foundation, short-term vibration";
  r.quantity = Quantity::HalfPeriodVelocity;
  r.frequency = "the frequency of each half-period (1 / twice its length)";
  r.shape = Shape::Linear;
  r.corners = {{1, a}, {10, a}, {50, b}, {100, c}};
  auto n = [](double v) {
    std::string s = std::to_string(static_cast<int>(v));
    return s;
  };
  r.limit = n(a) + " mm/s from 1 to 10 Hz, " + n(a) + " to " + n(b) + " mm/s from 10 to 50 Hz, " + n(b) + " to " +
            n(c) + " mm/s from 50 to 100 Hz, linear in frequency within a band; " + n(c) +
            " mm/s above 100 Hz and " + n(a) + " mm/s below 1 Hz";
  return r;
}

std::vector<Rule> Table() {
  std::vector<Rule> t;

  Rule fr;
  fr.name = "fr1994";
  fr.title = "French regulation of 22/09/94 (quarries)";
  fr.source = "Arrete du 22 septembre 1994 (quarries), blasting vibrations: weighted peak particle velocity";
  fr.quantity = Quantity::WeightedVelocity;
  fr.frequency = "the frequency of the half-period carrying the weighted peak";
  fr.shape = Shape::Constant;
  fr.value = 10.0;
  fr.limit =
      "weighted peak particle velocity at most 10 mm/s on each velocity channel (weighting 5/f from 1 to "
      "5 Hz, 1 from 5 to 30 Hz, 30/f from 30 to 100 Hz); the half-period points are also set against "
      "the limit curve 2 mm/s at 1 Hz, 10 at 5 and 30 Hz, 33.3 at 100 Hz (straight on log-log axes)";
  t.push_back(fr);

  t.push_back(Din(1, "commercial and industrial buildings", 20, 40, 50));
  t.push_back(Din(2, "dwellings", 5, 15, 20));
  t.push_back(Din(3, "particularly sensitive buildings", 3, 8, 10));

  Rule air;
  air.name = "30cfr816.67-airblast";
  air.title = "US 30 CFR 816.67(b), airblast";
  air.source = "30 CFR 816.67(b)(1), airblast limits by the measuring system's lower frequency limit";
  air.quantity = Quantity::Overpressure;
  air.frequency = "the frequency of the half-period carrying the peak";
  air.shape = Shape::Constant;
  air.setting = SettingKind::Microphone;
  air.choices = {{0.1, 134, "134 dB peak for a 0.1 Hz or lower flat-response system"},
                 {2, 133, "133 dB peak for a 2 Hz or lower flat-response system"},
                 {6, 129, "129 dB peak for a 6 Hz or lower flat-response system"}};
  air.limit = "134 dB peak (0.1 Hz or lower system), 133 dB (2 Hz or lower), 129 dB (6 Hz or lower)";
  t.push_back(air);

  Rule d;
  d.name = "30cfr816.67-distance";
  d.title = "US 30 CFR 816.67(d)(2), peak particle velocity by distance";
  d.source = "30 CFR 816.67(d)(2)(i), maximum peak particle velocity by distance to the structure";
  d.quantity = Quantity::PeakVelocity;
  d.frequency = "none (any frequency); the frequency of the half-period carrying the peak is given";
  d.shape = Shape::Constant;
  d.setting = SettingKind::Distance;
  // The bands and limits as decimals: 0.75 * 25.4 in binary is 19.049999999999997,
  // and a peak of exactly 0.75 in/s would exceed it.
  d.choices = {{91.44, 31.75, "1.25 in/s (31.75 mm/s) from 0 to 300 ft"},
               {1524, 25.4, "1.00 in/s (25.4 mm/s) from 301 to 5,000 ft"},
               {kInfini, 19.05, "0.75 in/s (19.05 mm/s) at 5,001 ft and beyond"}};
  d.limit = "1.25 in/s up to 300 ft, 1.00 in/s up to 5,000 ft, 0.75 in/s beyond, on each of the three "
            "components; a distance between two whole feet takes the farther band";
  t.push_back(d);

  Rule sn;
  sn.name = "sn640312a-normal";
  sn.title = "Swiss SN 640 312a, occasional events, normal sensitivity";
  sn.source = "SN 640 312a (1992), guide values for occasional events (blasting), buildings of normal "
              "sensitivity";
  sn.quantity = Quantity::HalfPeriodVelocity;
  sn.frequency = "the frequency of each half-period (1 / twice its length)";
  sn.shape = Shape::Steps;
  sn.steps = {{30, false, 15}, {60, true, 20}, {kInfini, false, 30}};
  sn.limit = "15 mm/s below 30 Hz, 20 mm/s from 30 to 60 Hz, 30 mm/s above 60 Hz (steps)";
  t.push_back(sn);
  return t;
}

}  // namespace

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> t = Table();
  return t;
}

const Rule* FindRule(const std::string& nom) {
  for (const Rule& r : Rules())
    if (r.name == nom) return &r;
  return nullptr;
}

double AllowedValue(const Rule& r, double f) {
  if (r.shape == Shape::Steps) {
    for (const Step& p : r.steps)
      if (f < p.bound || (p.inclusive && f == p.bound)) return p.value;
    return r.steps.back().value;
  }
  if (r.shape == Shape::Constant) return r.value;
  const auto& c = r.corners;
  if (f <= c.front().frequency) return c.front().value;
  for (size_t i = 1; i < c.size(); ++i) {
    if (f <= c[i].frequency) {
      const Corner& a = c[i - 1];
      const Corner& b = c[i];
      return a.value + (b.value - a.value) * (f - a.frequency) / (b.frequency - a.frequency);
    }
  }
  return c.back().value;
}

const Choice* ChoiceFor(const Rule& r, double reglage) {
  for (const Choice& c : r.choices)
    if (reglage <= c.upTo) return &c;
  return nullptr;
}

}  // namespace gvx::standards
