#include "standards/Verdicts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "analyses/Measurable.h"
#include "analyses/Peaks.h"
#include "analyses/RegulatoryCurve.h"
#include "analyses/WeightedSignals.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "dsp/VelocityFrequency.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"

namespace gvx::standards {

namespace {

struct Voie {
  const char* nom;
  const TableauSignalsismique* brute;
  const TableauSignalsismique* ponderee;
};

const Voie kVoies[] = {{"radial", &Etat.VoieRadiale, &Etat.VoiePondereeRadiale},
                       {"transverse", &Etat.VoieTransverse, &Etat.VoiePondereeTransverse},
                       {"vertical", &Etat.VoieVerticale, &Etat.VoiePondereeVerticale}};

// mm/s per count, in the order the velocity-frequency tables use.
double VelocityScale() { return MmPerSecondPerCount(Etat.CoefVitesse); }

double TimeOf(int32_t indice) {
  return indice < 0 ? 0.0 : static_cast<double>(indice) / Etat.FrequenceEchantillonnage;
}


// A value as the decimal it stands for: counts x 0.1 x 0.254 for 1,000 counts
// gives 25.400000000000002, and a peak equal to a limit must compare equal to it.
double AsDecimal(double v) {
  if (!std::isfinite(v) || v == 0) return v;
  char tampon[64];
  const auto e = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::general, 15);
  double r = v;
  if (e.ec == std::errc()) std::from_chars(tampon, e.ptr, r);
  return r;
}

// Every half-period of a channel that passes the 0.25 mm/s threshold, in time
// order: visit(frequency in Hz, index of its largest magnitude). The view's
// scan resumes one sample past a lobe's end and seeks the peak forward from
// where it resumed, so a lobe whose first sample is its peak is skipped or
// measured short; here each lobe is taken from its first sample and measured
// whole. Bounds and frequency are the view's; only samples 100 to n-101 are
// measured, as for the peaks.
template <typename Visit>
void ForEachLobe(const TableauSignalsismique& s, int32_t frequence, double echelle, int32_t n, Visit&& visit) {
  n = std::clamp<int32_t>(n, 0, TailleMaxSignal);
  if (n - 100 <= 100) return;
  auto at = [&](int32_t i) { return s[static_cast<size_t>(i)]; };
  auto magnitude = [&](int32_t i) { return std::llabs(static_cast<long long>(at(i))); };
  const int32_t dernier = n - 101;
  for (int32_t pos = 100; pos <= dernier;) {
    if (at(pos) == 0) {
      ++pos;
      continue;
    }
    const bool positif = at(pos) > 0;
    auto dedans = [&](int32_t i) { return positif ? at(i) > 0 : at(i) < 0; };
    int32_t debut = pos - 1;
    while (debut > 0 && dedans(debut)) --debut;
    int32_t fin = pos + 1;
    while (fin < n && dedans(fin)) ++fin;
    int32_t pic = pos;
    for (int32_t i = pos + 1; i < fin && i <= dernier; ++i)
      if (magnitude(i) > magnitude(pic)) pic = i;
    const int32_t v = Round(at(pic) * echelle * 10.0);
    if (v >= 3 || v <= -3) visit(static_cast<double>(frequence) / (2.0 * static_cast<double>(fin - debut)), pic);
    pos = fin;
  }
}

// The velocity channel of the largest peak in the given array (raw or
// weighted); the first on a tie.
const Voie& StrongestChannel(const TableauSignalsismique* Voie::*tableau) {
  const Voie* pire = &kVoies[0];
  for (const Voie& v : kVoies)
    if (ValeurMax(*(v.*tableau)) > ValeurMax(*(pire->*tableau))) pire = &v;
  return *pire;
}

// Percent of the allowed value left: 19.05 of 25.4 leaves 25, not 24.999999999999993.
double Margin(double mesure, double admis) { return AsDecimal((admis - mesure) / admis * 100.0); }

// The limit curve at f Hz, straight between its corners on log-log axes, as
// the velocity-frequency view draws it.
double CurveLimit(double f) {
  const auto& c = Etat.CourbeReglementaire;
  if (f <= c[0].first) return c[0].second;
  size_t i = 1;
  while (i < c.size() && c[i].first != 0.0 && c[i].first < f) ++i;
  if (i >= c.size() || c[i].first == 0.0) return c[i - 1].second;
  const auto& [f0, v0] = c[i - 1];
  const auto& [f1, v1] = c[i];
  const double t = std::log(f / f0) / std::log(f1 / f0);
  return std::exp(std::log(v0) + t * (std::log(v1) - std::log(v0)));
}

Verdict Base(const Rule& r, const char* voie, double mesure, double admis, const char* unite, double f,
             double t) {
  Verdict v;
  v.rule = r.name;
  v.channel = voie;
  v.measured = AsDecimal(mesure);
  v.allowed = AsDecimal(admis);
  v.unit = unite;
  v.complies = v.measured <= v.allowed;  // on the limit is within it
  v.frequency = f;
  v.time = t;
  v.margin = Margin(v.measured, v.allowed);
  return v;
}

Verdict Weighted(const Rule& r) {
  CalculeSignauxPonderes();
  const double e = VelocityScale();
  const Voie& pire = StrongestChannel(&Voie::ponderee);
  const TableauSignalsismique& t = *pire.ponderee;
  Verdict v = Base(r, pire.nom, ValeurMax(t) * e, r.value, "mm/s", PeakFrequencyHz(t), TimeOf(IndiceDuMax(t)));

  // The half-period points against the velocity-frequency view's limit curve,
  // each lobe measured whole (the view's own points may miss some).
  RemplitCourbeReglementaire();
  v.points = 0;
  double pireF = 0, pireT = 0;
  const char* pireVoie = "";
  for (const Voie& voie : kVoies) {
    ForEachLobe(*voie.brute, Etat.FrequenceEchantillonnage, e, Etat.NombreEchantillons, [&](double f, int32_t pic) {
      if (f < 1.0 || f >= 100.0) return;
      const double vitesse = std::fabs(static_cast<double>((*voie.brute)[pic])) * e;
      const double limite = CurveLimit(f);
      const double rapport = vitesse / limite;
      v.examined.push_back({voie.nom, f, vitesse, limite, rapport, TimeOf(pic)});
      ++v.points;
      if (rapport > 1.0) ++v.pointsAbove;
      if (rapport > v.worstRatio) {
        v.worstRatio = rapport;
        pireF = f;
        pireT = TimeOf(pic);
        pireVoie = voie.nom;
      }
    });
  }
  v.method = "Weighted peak particle velocity of each velocity channel (regulatory weighting, peak over the "
              "record without its first and last 100 samples) against 10 mm/s; frequency of the half-period "
              "carrying it. " +
              std::to_string(v.pointsAbove) + " of " + std::to_string(v.points) +
              " half-period points (each half-period's largest velocity) lie above the limit curve (straight between 2 mm/s at 1 Hz, 10 at 5 and "
              "30 Hz and 33.3 at 100 Hz on log-log axes)";
  if (v.points > 0)
    v.method += ", the worst at " + MethodNumber(v.worstRatio * 100.0, 1) + " % of it (" + pireVoie + ", " +
                 MethodNumber(pireF, 2) + " Hz, " + MethodNumber(pireT, 4) + " s)";
  v.method += ".";
  return v;
}

// The frequency a quiet channel's peak is judged at. The peak's frequency is
// in tenths of a hertz, and a half-period longer than 10 s gives 0: a
// displacement limit would allow nothing there (and 0 / 0 compares as
// nothing), so it takes the lowest frequency the samples examined can hold.
double QuietPeakFrequency(const Rule& r, const TableauSignalsismique& t) {
  const double f = PeakFrequencyHz(t);
  if (f > 0 || r.lowDisplacement <= 0) return f;
  return Etat.FrequenceEchantillonnage / (2.0 * std::max(Etat.NombreEchantillons - 200, 1));
}

Verdict HalfPeriods(const Rule& r) {
  const double e = VelocityScale();
  bool trouve = false;
  Verdict pire;
  double pireRapport = -1;
  std::vector<ExaminedPoint> examines;
  for (const Voie& voie : kVoies) {
    auto candidat = [&](double f, double vitesse, int32_t indice) {
      const double admis = AllowedValue(r, f);
      const double rapport = vitesse / admis;
      examines.push_back({voie.nom, f, vitesse, admis, rapport, TimeOf(indice)});
      if (rapport > pireRapport) {
        pireRapport = rapport;
        pire = Base(r, voie.nom, vitesse, admis, "mm/s", f, TimeOf(indice));
      }
    };
    bool lobe = false;
    ForEachLobe(*voie.brute, Etat.FrequenceEchantillonnage, e, Etat.NombreEchantillons, [&](double f, int32_t pic) {
      lobe = true;
      candidat(f, std::fabs(static_cast<double>((*voie.brute)[pic])) * e, pic);
    });
    // A channel quiet under the 0.25 mm/s threshold still gives its peak.
    if (!lobe) candidat(QuietPeakFrequency(r, *voie.brute), ValeurMax(*voie.brute) * e, IndiceDuMax(*voie.brute));
    trouve = trouve || lobe;
  }
  pire.examined = std::move(examines);
  pire.method = "Largest velocity over the whole of every half-period of each velocity channel that passes "
                 "0.25 mm/s (the half-periods of the velocity-frequency view, first and last 100 samples "
                 "excluded), at its own frequency (sampling rate / twice its length), against " +
                 r.source + ": " + r.limit + ". The verdict is the worst ratio of measured to allowed.";
  if (!trouve) pire.method += " No half-period passed 0.25 mm/s: each channel's peak was taken instead.";
  return pire;
}

// The distance in metres and feet for the method text: one decimal, or as many
// more as it takes for a distance past a band's bound not to show that bound
// (91.45 m is 300.03 ft, in the band from 301 ft, and not "300.0 ft").
std::string DistanceText(const Rule& r, const Choice& c, double metres) {
  const Choice* avant = nullptr;
  for (const Choice& x : r.choices) {
    if (&x == &c) break;
    avant = &x;
  }
  auto texte = [&](double v, double borne) {
    int d = 1;
    if (avant)
      while (d < 9 && MethodNumber(v, d) == MethodNumber(borne, d)) ++d;
    return MethodNumber(v, d);
  };
  const double borne = avant ? avant->upTo : 0.0;
  return texte(metres, borne) + " m = " + texte(metres / 0.3048, borne / 0.3048) + " ft";
}

Verdict Peak(const Rule& r, const Settings& p) {
  const Choice* c = r.setting == SettingKind::Distance ? ChoiceFor(r, *p.distance) : nullptr;
  const double e = VelocityScale();
  const Voie& pire = StrongestChannel(&Voie::brute);
  const TableauSignalsismique& t = *pire.brute;
  const double admis = c ? c->value : r.value;
  Verdict v = Base(r, pire.nom, ValeurMax(t) * e, admis, "mm/s", PeakFrequencyHz(t), TimeOf(IndiceDuMax(t)));
  // Each channel's peak, which the strongest was chosen from.
  for (const Voie& voie : kVoies) {
    const double vitesse = ValeurMax(*voie.brute) * e;
    v.examined.push_back({voie.nom, PeakFrequencyHz(*voie.brute), vitesse, admis, vitesse / admis,
                          TimeOf(IndiceDuMax(*voie.brute))});
  }
  const std::string limit =
      c ? std::string(c->text) + " (distance " + DistanceText(r, *c, *p.distance) + ")"
        : "at most " + MethodNumber(r.value, 1) + " mm/s";
  v.method = "Peak particle velocity of each velocity channel (first and last 100 samples excluded) against " +
              r.source + ": " + limit + "; frequency independent.";
  return v;
}

Verdict Overpressure(const Rule& r, const Settings& p) {
  const Choice* c = r.setting == SettingKind::Microphone ? ChoiceFor(r, *p.microphone) : nullptr;
  const double allowed = c ? c->value : r.value;
  const int32_t pic = ValeurMax(Etat.VoieAcoustique);
  const double pascals = pic * Etat.CoefAcoustique;
  if (!(pascals > 0))
    throw Error("the acoustic channel holds no overpressure: rule " + r.name + " cannot be checked");
  const double niveau = Decibels(pascals);
  Verdict v = Base(r, "acoustic", niveau, allowed, "dB", PeakFrequencyHz(Etat.VoieAcoustique),
                   TimeOf(IndiceDuMax(Etat.VoieAcoustique)));
  // The margin compares pressures: a percentage of decibels means nothing.
  const double admisPa = PascalsFromDecibels(allowed);
  v.margin = v.measured == v.allowed ? 0.0 : Margin(pascals, admisPa);
  const std::string limit = c ? std::string(c->text) : "at most " + MethodNumber(allowed, 1) + " dB";
  v.method = "Peak air overpressure level (dB linear, re 20 uPa; first and last 100 samples excluded) against " +
              r.source + ": " + limit + "; margin on the pressures (" + MethodNumber(pascals, 1) + " Pa of " +
              MethodNumber(admisPa, 1) + " Pa).";
  return v;
}

}  // namespace

// The sampling rate the record's line 4 states, as the reader found it. The
// reader takes 1024 for a rate below it or one that does not convert; a
// verdict at a rate the record does not state would set every half-period at
// a wrong frequency. Checked as the other commands take such a record:
// refused unless its fallbacks were accepted (gvx --lenient).
void CheckStatedRate() {
  if (Etat.DefautsAcceptes) return;
  const std::optional<int32_t>& declaree = Etat.Fallbacks.statedRate;
  if (!declaree || *declaree != Etat.FrequenceEchantillonnage)
    throw Error("the record states " +
                (declaree ? "a sampling rate of " + std::to_string(*declaree) + " samples per second"
                          : std::string("no sampling rate that converts")) +
                ", which the reader replaces by " +
                std::to_string(Etat.FrequenceEchantillonnage) + ": frequencies, and so verdicts, would be wrong");
}

namespace {

bool LimitsVelocity(const std::vector<const Rule*>& regles) {
  return std::any_of(regles.begin(), regles.end(), [](const Rule* r) { return r->quantity != Quantity::Overpressure; });
}

bool LimitsOverpressure(const std::vector<const Rule*>& regles) {
  return std::any_of(regles.begin(), regles.end(), [](const Rule* r) { return r->quantity == Quantity::Overpressure; });
}

}  // namespace

void CheckMeasurable(const std::vector<const Rule*>& regles) {
  if (Etat.NombreEchantillons <= 200)
    throw Error("the record holds " + std::to_string(Etat.NombreEchantillons) +
                " samples; verdicts examine samples 100 to N-101 only, so at least 201 are needed");
  // A factor of 0 (a sensitivity written "0,0625" reads 0) makes every velocity
  // 0 mm/s and every verdict comply; a negative one makes them negative.
  if (LimitsVelocity(regles) && !(std::isfinite(Etat.CoefVitesse) && Etat.CoefVitesse > 0))
    throw Error("the record's velocity factor is " + ShortestDouble(Etat.CoefVitesse) + " (sensitivity \"" +
                Etat.Sensibilite + "\" on line 7): velocities, and so verdicts, would be wrong");
  // One so large that the velocities overflow gives INF and NaN, not a verdict.
  if (LimitsVelocity(regles))
    if (const std::string infinies = NonFiniteVelocities(); !infinies.empty()) throw Error(infinies);
}

std::vector<std::string> IgnoredMargins(const std::vector<const Rule*>& regles) {
  std::vector<std::string> notes;
  const int32_t n = std::clamp<int32_t>(Etat.NombreEchantillons, 0, TailleMaxSignal);
  if (n <= 200) return notes;
  auto note = [&](const std::string& nom, const TableauSignalsismique& t, double facteur, const char* unite,
                  int decimales) {
    long long plus = 0;
    int32_t ou = -1;
    for (int32_t i = 0; i < n; i = i == 99 ? n - 100 : i + 1) {
      const long long m = std::llabs(static_cast<long long>(t[static_cast<size_t>(i)]));
      if (m > plus) {
        plus = m;
        ou = i;
      }
    }
    const int32_t examine = ValeurMax(t);
    if (plus <= examine) return;
    notes.push_back("the " + nom + " channel holds " + MethodNumber(static_cast<double>(plus) * facteur, decimales) +
                    " " + unite + " at " + MethodNumber(TimeOf(ou), 4) + " s, in its " + (ou < 100 ? "first" : "last") +
                    " 100 samples, which no verdict examines; the samples examined hold at most " +
                    MethodNumber(examine * facteur, decimales) + " " + unite);
  };
  if (LimitsVelocity(regles))
    for (const Voie& v : kVoies) note(v.nom, *v.brute, VelocityScale(), "mm/s", 2);
  if (LimitsOverpressure(regles)) note("acoustic", Etat.VoieAcoustique, Etat.CoefAcoustique, "Pa", 1);
  return notes;
}

std::string MethodNumber(double v, int decimales) {
  char tampon[64];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, decimales);
  return r.ec == std::errc() ? std::string(tampon, r.ptr) : std::string("?");
}

std::string MissingSettings(const std::vector<const Rule*>& regles, const Settings& p) {
  if (p.distance && !(std::isfinite(*p.distance) && *p.distance >= 0))
    return "--distance must be a distance in metres, 0 or more";
  if (p.microphone && !(std::isfinite(*p.microphone) && *p.microphone > 0))
    return "--microphone must be the microphone's lower frequency limit in Hz, above 0";
  for (const Rule* r : regles) {
    if (r->setting == SettingKind::Distance && !p.distance)
      return "rule " + r->name + " needs --distance (metres from the blast to the structure)";
    if (r->setting == SettingKind::Microphone) {
      if (!p.microphone)
        return "rule " + r->name + " needs --microphone (the microphone's lower frequency limit: 0.1, 2 or 6 Hz)";
      if (!ChoiceFor(*r, *p.microphone))
        return "rule " + r->name + " has no limit for a microphone whose lower frequency limit is above 6 Hz";
    }
  }
  return {};
}

namespace {

Verdict Judged(const Rule& r, const Settings& p) {
  switch (r.quantity) {
    case Quantity::WeightedVelocity: return Weighted(r);
    case Quantity::HalfPeriodVelocity: return HalfPeriods(r);
    case Quantity::PeakVelocity: return Peak(r, p);
    case Quantity::Overpressure: return Overpressure(r, p);
  }
  throw Error("rule " + r.name + " limits no known quantity");
}

}  // namespace

Verdict VerdictOf(const Rule& r, const Settings& p) {
  if (r.quantity != Quantity::Overpressure) {
    if (HoldsAccelerations(Etat.NumeroAppareil))
      throw Error("the motion channels of equipment 106 hold accelerations (mg), and rule " + r.name +
                  " limits velocities");
    // Zeros everywhere "comply" with any limit: a record that recorded nothing
    // (or whose lines were read as zeros) gets no verdict.
    if (NoMotionRecorded()) throw Error(std::string(kNoMotionRecorded) + ": rule " + r.name + " cannot be checked");
  }
  const Verdict v = Judged(r, p);
  for (const double x : {v.measured, v.allowed, v.margin, v.frequency, v.time, v.worstRatio})
    if (!std::isfinite(x))
      throw Error("rule " + r.name + " gives a value that is not a finite number (velocity factor " +
                  ShortestDouble(Etat.CoefVitesse) + ", sensitivity \"" + Etat.Sensibilite + "\" on line 7)");
  return v;
}

double ExaminedLimit(const Rule& r, const Settings& p, double f) {
  switch (r.quantity) {
    case Quantity::WeightedVelocity:
      RemplitCourbeReglementaire();
      return CurveLimit(f);
    case Quantity::HalfPeriodVelocity: return AllowedValue(r, f);
    case Quantity::PeakVelocity: {
      const Choice* c = r.setting == SettingKind::Distance && p.distance ? ChoiceFor(r, *p.distance) : nullptr;
      return c ? c->value : r.value;
    }
    case Quantity::Overpressure: break;
  }
  return 0;
}

std::string MarginText(const Verdict& v, int P, int D) {
  std::string texte = fixed(v.margin, P, D);
  // Over the limit by less than the last decimal still reads as over it.
  if (!v.complies && texte.find_first_not_of("0.,") == std::string::npos) texte.insert(0, "-");
  return texte;
}

std::vector<Verdict> VerdictsOf(const std::vector<const Rule*>& regles, const Settings& p) {
  CheckStatedRate();
  CheckMeasurable(regles);
  std::vector<Verdict> verdicts;
  for (const Rule* r : regles) verdicts.push_back(VerdictOf(*r, p));
  return verdicts;
}

}  // namespace gvx::standards
