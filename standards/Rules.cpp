/*
 * Builds a fixed table of vibration and airblast limits once and answers queries on it. Table
 * fills each Rule by hand or through the Bs7385, Din and Usbm helpers, which set the quantity, the
 * shape and the frequency wording. Rules keeps the result in a function-local static, so the
 * pointers FindRule and ChoiceFor give stay valid for the run. AllowedValue reads a Linear, LogLog
 * or Steps limit at a frequency, and ChoiceFor picks a Constant rule's value from a distance or
 * microphone setting.
 */
#include "standards/Rules.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gvx::standards {

namespace {

// The last step and the last distance choice are open-ended, so f < bound or setting <= upTo
// always matches there for a finite input.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr const char* kHalfPeriodFrequency = "the frequency of each half-period (1 / twice its length)";

// The frequency at which a velocity (mm/s) equals the motion of a displacement
// (mm, zero to peak): v = 2 pi f d.
double CornerFrequency(double velocity, double displacement) { return velocity / (2.0 * M_PI * displacement); }

// A corner frequency as the published figures give it: three significant digits.
std::string ThreeDigits(double v) {
  char text[32];
  // General format with 3 significant digits: 3.9789 gives "3.98" and 25.0 gives "25". A failed
  // conversion gives "?".
  const auto e = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 3);
  return e.ec == std::errc() ? std::string(text, e.ptr) : std::string("?");
}

// BS 7385-2:1993, Table 1, transient vibration guide values for cosmetic damage.
Rule Bs7385(int line, const char* buildings) {
  // Corners, lowDisplacement and limit are left to the caller, which sets them for each line.
  Rule r;
  r.name = "bs7385-2-line" + std::to_string(line);
  r.title = std::string("BS 7385-2, line ") + std::to_string(line) + " (" + buildings + ")";
  r.source = "BS 7385-2:1993, Table 1, line " + std::to_string(line) +
             ", as reproduced verbatim in AS 2187.2-2006, Appendix J";
  r.quantity = Quantity::HalfPeriodVelocity;
  r.frequency = kHalfPeriodFrequency;
  r.shape = Shape::LogLog;
  return r;
}

// USBM RI 8507 (1980), Appendix B, alternative blasting level criteria: a
// displacement, a velocity, a displacement again and 2.0 in/s, each corner
// where two of them meet. Inches are kept as the decimals they stand for
// (0.75 in/s is 19.05 mm/s).
Rule Usbm(const char* kind, const char* houses, double plateau, const char* plateauText) {
  // For drywall (plateau 19.05) the corners come to about 3.98, 14.9 and 39.8 Hz. Between the last
  // two, both corners lie on v = 2π f · 0.2032, a slope-1 line on log-log axes. LogLog
  // interpolation therefore gives exactly that displacement there.
  constexpr double kLow = 0.762, kHigh = 0.2032, kTop = 50.8;  // 0.030 in, 0.008 in, 2.0 in/s
  Rule r;
  r.name = std::string("usbm-ri8507-") + kind;
  r.title = std::string("USBM RI 8507, alternative criteria, ") + houses;
  r.source = std::string("USBM Report of Investigations 8507 (1980), Appendix B, alternative blasting level "
                         "criteria, ") +
             houses + "; the figures come from secondary sources";
  r.quantity = Quantity::HalfPeriodVelocity;
  r.frequency = kHalfPeriodFrequency;
  r.shape = Shape::LogLog;
  // Below the first corner AllowedValue uses the displacement kLow, and above the last one 50.8
  // mm/s.
  r.corners = {{CornerFrequency(plateau, kLow), plateau},
               {CornerFrequency(plateau, kHigh), plateau},
               {CornerFrequency(kTop, kHigh), kTop}};
  r.lowDisplacement = kLow;
  r.limit = std::string("0.030 in (0.762 mm) displacement at low frequency, then ") + plateauText +
            ", then 0.008 in (0.2032 mm) displacement, then 2.0 in/s (50.8 mm/s); corners where these meet (" +
            ThreeDigits(r.corners[0].frequency) + ", " + ThreeDigits(r.corners[1].frequency) + " and " +
            ThreeDigits(r.corners[2].frequency) + " Hz)";
  return r;
}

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
  // The value at 1 and 10 Hz is the same, so the first band is flat. Below 1 Hz and above 100 Hz
  // the end values hold.
  r.corners = {{1, a}, {10, a}, {50, b}, {100, c}};
  // Writes the whole part only. All three Din calls pass whole numbers.
  auto n = [](double v) {
    std::string s = std::to_string(static_cast<int>(v));
    return s;
  };
  r.limit = n(a) + " mm/s from 1 to 10 Hz, " + n(a) + " to " + n(b) + " mm/s from 10 to 50 Hz, " + n(b) + " to " +
            n(c) + " mm/s from 50 to 100 Hz, linear in frequency within a band; " + n(c) +
            " mm/s above 100 Hz and " + n(a) + " mm/s below 1 Hz";
  return r;
}

// The order of push_back is the order Rules gives.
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
  // ChoiceFor gives nullptr for a microphone whose low limit is above 6 Hz.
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
  // 91.44 m is 300 ft and 1524 m is 5,000 ft. With <=, exactly 91.44 m takes the first band, and
  // 91.6 m (about 300.5 ft) the second.
  d.setting = SettingKind::Distance;
  // The bands and limits as decimals: 0.75 * 25.4 in binary is 19.049999999999997,
  // and a peak of exactly 0.75 in/s would exceed it.
  d.choices = {{91.44, 31.75, "1.25 in/s (31.75 mm/s) from 0 to 300 ft"},
               {1524, 25.4, "1.00 in/s (25.4 mm/s) from 301 to 5,000 ft"},
               {kInfinity, 19.05, "0.75 in/s (19.05 mm/s) at 5,001 ft and beyond"}};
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
  // 29.9 Hz gives 15, 30 Hz gives 20, 60 Hz gives 20 (inclusive), and 60.1 Hz gives 30.
  sn.steps = {{30, false, 15}, {60, true, 20}, {kInfinity, false, 30}};
  sn.limit = "15 mm/s below 30 Hz, 20 mm/s from 30 to 60 Hz, 30 mm/s above 60 Hz (steps)";
  t.push_back(sn);

  Rule bs1 = Bs7385(1, "reinforced or framed structures, industrial and heavy commercial buildings");
  // One corner and no displacement: below 4 Hz AllowedValue gives the first value, 50, and at or
  // above 4 Hz also 50.
  bs1.corners = {{4, 50}};
  bs1.limit = "50 mm/s at 4 Hz and above (the table gives no displacement for line 1: 50 mm/s below 4 Hz too)";
  t.push_back(bs1);

  Rule bs2 = Bs7385(2, "unreinforced or light framed structures, residential or light commercial buildings");
  bs2.corners = {{4, 15}, {15, 20}, {40, 50}};
  // At 2 Hz: 2π · 2 · 0.6 = 7.54 mm/s. Just under 4 Hz it nears 15.08, against 15 at the corner.
  bs2.lowDisplacement = 0.6;
  bs2.limit = "15 mm/s at 4 Hz rising to 20 mm/s at 15 Hz, then to 50 mm/s at 40 Hz and above, straight "
              "on log-log axes between these corners; below 4 Hz a displacement of 0.6 mm zero to peak "
              "(2 pi f x 0.6 mm/s)";
  t.push_back(bs2);

  t.push_back(Usbm("drywall", "modern homes, drywall interiors", 19.05, "0.75 in/s (19.05 mm/s)"));
  t.push_back(Usbm("plaster", "older homes, plaster on wood lath interiors", 12.7, "0.50 in/s (12.7 mm/s)"));

  Rule comfort;
  comfort.name = "as2187.2-comfort";
  comfort.title = "AS 2187.2, human comfort, ground vibration (season rule)";
  comfort.source = "AS 2187.2-2006, Appendix J, human comfort limits at sensitive sites: peak component "
                   "particle velocity";
  comfort.quantity = Quantity::PeakVelocity;
  comfort.frequency = "none (any frequency); the frequency of the half-period carrying the peak is given";
  comfort.shape = Shape::Constant;
  comfort.value = 10.0;
  // Besides the 10 mm/s value, each year's records are checked against 5 mm/s with a 5 % share.
  comfort.season = SeasonLimit{5.0, 5.0};
  comfort.limit = "10 mm/s at most on each record; in each calendar year of the records' dates, at most 5 % "
                  "of the records over 5 mm/s";
  t.push_back(comfort);

  Rule airblast;
  airblast.name = "as2187.2-airblast";
  airblast.title = "AS 2187.2, human comfort, airblast (season rule)";
  airblast.source = "AS 2187.2-2006, Appendix J, human comfort limits at sensitive sites: peak airblast "
                    "level dB(L), linear";
  airblast.quantity = Quantity::Overpressure;
  airblast.frequency = "the frequency of the half-period carrying the peak";
  airblast.shape = Shape::Constant;
  airblast.value = 120.0;
  airblast.season = SeasonLimit{115.0, 5.0};
  airblast.limit = "120 dB(L) at most on each record; in each calendar year of the records' dates, at most 5 % "
                   "of the records over 115 dB(L)";
  t.push_back(airblast);
  return t;
}

}  // namespace

const std::vector<Rule>& Rules() {
  // Built on the first call only; the standard makes that first initialisation run once even when
  // threads race.
  static const std::vector<Rule> t = Table();
  return t;
}

const Rule* FindRule(const std::string& nom) {
  // Linear search on the exact name; the first match wins.
  for (const Rule& r : Rules())
    if (r.name == nom) return &r;
  return nullptr;
}

double AllowedValue(const Rule& r, double f) {
  if (r.shape == Shape::Steps) {
    // The first step whose bound is above f, or equal to it when inclusive. A NaN f matches none
    // and falls to the last value.
    for (const Step& p : r.steps)
      if (f < p.bound || (p.inclusive && f == p.bound)) return p.value;
    return r.steps.back().value;
  }
  // A rule chosen by a setting keeps value 0 unless set, so it gives 0 here.
  if (r.shape == Shape::Constant) return r.value;
  const auto& c = r.corners;
  if (r.shape == Shape::LogLog) {
    // A displacement below the first corner gives velocity 2π f d. Without one, the first corner's
    // value holds.
    if (f < c.front().frequency) return r.lowDisplacement > 0 ? 2.0 * M_PI * f * r.lowDisplacement : c.front().value;
    for (size_t i = 0; i < c.size(); ++i) {
      // On a corner its own decimal, not the last bits of exp(log(v)).
      if (f == c[i].frequency) return c[i].value;
      if (f < c[i].frequency) {
        // i is at least 1 here: f below c[0] returned above, and f equal to c[0] returns at i = 0.
        const Corner& a = c[i - 1];
        const Corner& b = c[i];
        // A flat segment is returned as is, which also avoids a log ratio of 0 and keeps the exact
        // value.
        if (a.value == b.value) return a.value;
        // For bs2 at 8 Hz: t = ln 2 / ln 3.75 ≈ 0.524. The value is 15 · (20/15)^0.524 ≈ 17.44
        // mm/s.
        const double t = std::log(f / a.frequency) / std::log(b.frequency / a.frequency);
        return std::exp(std::log(a.value) + t * (std::log(b.value) - std::log(a.value)));
      }
    }
    return c.back().value;
  }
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
  // The first choice whose upTo reaches the setting: a 1 Hz microphone takes the 2 Hz choice, 133
  // dB, and 0.1 Hz takes 134 dB. A rule with no choices gives nullptr.
  for (const Choice& c : r.choices)
    if (reglage <= c.upTo) return &c;
  return nullptr;
}

}  // namespace gvx::standards
