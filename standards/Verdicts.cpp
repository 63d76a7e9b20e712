#include "standards/Verdicts.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "analyses/Peaks.h"
#include "analyses/RegulatoryCurve.h"
#include "analyses/WeightedSignals.h"
#include "common/Errors.h"
#include "dsp/VelocityFrequency.h"
#include "records/AnalysisState.h"
#include "records/FieldSplit.h"

namespace gvx::normes {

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
double Echelle() { return Etat.CoefVitesse * 0.254; }

double Temps(int32_t indice) {
  return indice < 0 ? 0.0 : static_cast<double>(indice) / Etat.FrequenceEchantillonnage;
}

double Frequence(const TableauSignalsismique& v) { return FrequenceduMax(v) / 10.0; }

// The velocity channel of the largest peak in the given array (raw or
// weighted); the first on a tie.
const Voie& PlusFortPic(const TableauSignalsismique* Voie::*tableau) {
  const Voie* pire = &kVoies[0];
  for (const Voie& v : kVoies)
    if (ValeurMax(*(v.*tableau)) > ValeurMax(*(pire->*tableau))) pire = &v;
  return *pire;
}

double Marge(double mesure, double admis) { return (admis - mesure) / admis * 100.0; }

// The limit curve at f Hz, straight between its corners on log-log axes, as
// the velocity-frequency view draws it.
double Courbe(double f) {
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

Verdict Base(const Regle& r, const char* voie, double mesure, double admis, const char* unite, double f,
             double t) {
  Verdict v;
  v.regle = r.nom;
  v.voie = voie;
  v.mesure = mesure;
  v.admis = admis;
  v.unite = unite;
  v.respecte = mesure <= admis;
  v.frequence = f;
  v.temps = t;
  v.marge = Marge(mesure, admis);
  return v;
}

Verdict Pondere(const Regle& r) {
  CalculeSignauxPonderes();
  const double e = Echelle();
  const Voie& pire = PlusFortPic(&Voie::ponderee);
  const TableauSignalsismique& t = *pire.ponderee;
  Verdict v = Base(r, pire.nom, ValeurMax(t) * e, r.valeur, "mm/s", Frequence(t), Temps(IndiceDuMax(t)));

  // The half-period points of the velocity-frequency view against the limit curve.
  RemplitCourbeReglementaire();
  v.points = 0;
  double pireF = 0, pireT = 0;
  const char* pireVoie = "";
  for (const Voie& voie : kVoies) {
    PourChaqueDemiPeriode(*voie.brute, Etat.FrequenceEchantillonnage, e, Etat.NombreEchantillons,
                          [&](double f, int32_t pic) {
                            if (f < 1.0 || f >= 100.0) return true;
                            const double vitesse = std::fabs(static_cast<double>((*voie.brute)[pic])) * e;
                            const double rapport = vitesse / Courbe(f);
                            ++v.points;
                            if (rapport > 1.0) ++v.pointsAuDessus;
                            if (rapport > v.pireRapport) {
                              v.pireRapport = rapport;
                              pireF = f;
                              pireT = Temps(pic);
                              pireVoie = voie.nom;
                            }
                            return true;
                          });
  }
  v.methode = "Weighted peak particle velocity of each velocity channel (regulatory weighting, peak over the "
              "record without its first and last 100 samples) against 10 mm/s; frequency of the half-period "
              "carrying it. " +
              std::to_string(v.pointsAuDessus) + " of " + std::to_string(v.points) +
              " half-period points lie above the limit curve (straight between 2 mm/s at 1 Hz, 10 at 5 and "
              "30 Hz and 33.3 at 100 Hz on log-log axes)";
  if (v.points > 0)
    v.methode += ", the worst at " + Nombre(v.pireRapport * 100.0, 1) + " % of it (" + pireVoie + ", " +
                 Nombre(pireF, 2) + " Hz, " + Nombre(pireT, 4) + " s)";
  v.methode += ".";
  return v;
}

Verdict DemiPeriodes(const Regle& r) {
  const double e = Echelle();
  bool trouve = false;
  Verdict pire;
  double pireRapport = -1;
  for (const Voie& voie : kVoies) {
    auto candidat = [&](double f, double vitesse, int32_t indice) {
      const double admis = ValeurAdmise(r, f);
      const double rapport = vitesse / admis;
      if (rapport > pireRapport) {
        pireRapport = rapport;
        pire = Base(r, voie.nom, vitesse, admis, "mm/s", f, Temps(indice));
      }
    };
    bool lobe = false;
    PourChaqueDemiPeriode(*voie.brute, Etat.FrequenceEchantillonnage, e, Etat.NombreEchantillons,
                          [&](double f, int32_t pic) {
                            lobe = true;
                            candidat(f, std::fabs(static_cast<double>((*voie.brute)[pic])) * e, pic);
                            return true;
                          });
    // A channel quiet under the 0.25 mm/s threshold still gives its peak.
    if (!lobe) candidat(Frequence(*voie.brute), ValeurMax(*voie.brute) * e, IndiceDuMax(*voie.brute));
    trouve = trouve || lobe;
  }
  pire.methode = "Peak velocity of every half-period of each velocity channel whose first sample passes "
                 "0.25 mm/s (the half-period method of the velocity-frequency view, first and last 100 "
                 "samples excluded), at its own frequency (sampling rate / twice its length), against " +
                 r.source + ": " + r.limite + ". The verdict is the worst ratio of measured to allowed.";
  if (!trouve) pire.methode += " No half-period passed 0.25 mm/s: each channel's peak was taken instead.";
  return pire;
}

Verdict Crete(const Regle& r, const Parametres& p) {
  const Choix* c = ChoixPour(r, *p.distance);
  const double e = Echelle();
  const Voie& pire = PlusFortPic(&Voie::brute);
  const TableauSignalsismique& t = *pire.brute;
  Verdict v = Base(r, pire.nom, ValeurMax(t) * e, c->valeur, "mm/s", Frequence(t), Temps(IndiceDuMax(t)));
  v.methode = "Peak particle velocity of each velocity channel (first and last 100 samples excluded) against " +
              r.source + ": " + c->texte + " (distance " + Nombre(*p.distance, 1) + " m = " +
              Nombre(*p.distance / 0.3048, 0) + " ft); frequency independent.";
  return v;
}

Verdict Surpression(const Regle& r, const Parametres& p) {
  const Choix* c = ChoixPour(r, *p.microphone);
  const int32_t pic = ValeurMax(Etat.VoieAcoustique);
  const double pascals = pic * Etat.CoefAcoustique;
  if (!(pascals > 0))
    throw Error("the acoustic channel holds no overpressure: rule " + r.nom + " cannot be checked");
  const double niveau = 20.0 * std::log10(pascals / 0.00002);
  Verdict v = Base(r, "acoustic", niveau, c->valeur, "dB", Frequence(Etat.VoieAcoustique),
                   Temps(IndiceDuMax(Etat.VoieAcoustique)));
  // The margin compares pressures: a percentage of decibels means nothing.
  const double admisPa = 0.00002 * std::pow(10.0, c->valeur / 20.0);
  v.marge = Marge(pascals, admisPa);
  v.methode = "Peak air overpressure level (dB linear, re 20 uPa; first and last 100 samples excluded) against " +
              r.source + ": " + c->texte + "; margin on the pressures (" + Nombre(pascals, 1) + " Pa of " +
              Nombre(admisPa, 1) + " Pa).";
  return v;
}

}  // namespace

// The sampling rate the record's line 4 states. The reader takes 1024 for a
// rate below it; a verdict at a rate the record does not state would set
// every half-period at a wrong frequency.
void VerifieEnregistrement() {
  int32_t pos = 1;
  detail::CoupeChamp(Etat.LigneEchantillonnage, pos);
  detail::CoupeChamp(Etat.LigneEchantillonnage, pos);
  const std::string_view champ = detail::CoupeChamp(Etat.LigneEchantillonnage, pos);
  int32_t declaree = 0;
  if (!TryStrToInt(champ, declaree) || declaree != Etat.FrequenceEchantillonnage)
    throw Error("the record states a sampling rate of " + std::string(champ) +
                " samples per second, which the reader replaces by " +
                std::to_string(Etat.FrequenceEchantillonnage) + ": frequencies, and so verdicts, would be wrong");
}

std::string Nombre(double v, int decimales) {
  char tampon[64];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, decimales);
  return r.ec == std::errc() ? std::string(tampon, r.ptr) : std::string("?");
}

std::string ParametresManquants(const std::vector<const Regle*>& regles, const Parametres& p) {
  if (p.distance && !(std::isfinite(*p.distance) && *p.distance >= 0))
    return "--distance must be a distance in metres, 0 or more";
  if (p.microphone && !(std::isfinite(*p.microphone) && *p.microphone > 0))
    return "--microphone must be the microphone's lower frequency limit in Hz, above 0";
  for (const Regle* r : regles) {
    if (r->reglage == Reglage::Distance && !p.distance)
      return "rule " + r->nom + " needs --distance (metres from the blast to the structure)";
    if (r->reglage == Reglage::Microphone) {
      if (!p.microphone)
        return "rule " + r->nom + " needs --microphone (the microphone's lower frequency limit: 0.1, 2 or 6 Hz)";
      if (!ChoixPour(*r, *p.microphone))
        return "rule " + r->nom + " has no limit for a microphone whose lower frequency limit is above 6 Hz";
    }
  }
  return {};
}

std::vector<Verdict> Verifie(const std::vector<const Regle*>& regles, const Parametres& p) {
  VerifieEnregistrement();
  std::vector<Verdict> verdicts;
  for (const Regle* r : regles) {
    if (r->grandeur != Grandeur::Surpression && Etat.NumeroAppareil == 106)
      throw Error("the motion channels of equipment 106 hold accelerations (mg), and rule " + r->nom +
                  " limits velocities");
    switch (r->grandeur) {
      case Grandeur::VitessePonderee: verdicts.push_back(Pondere(*r)); break;
      case Grandeur::VitesseDemiPeriode: verdicts.push_back(DemiPeriodes(*r)); break;
      case Grandeur::VitesseCrete: verdicts.push_back(Crete(*r, p)); break;
      case Grandeur::Surpression: verdicts.push_back(Surpression(*r, p)); break;
    }
  }
  return verdicts;
}

}  // namespace gvx::normes
