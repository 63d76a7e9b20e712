/*
 * Turns a click on the raw-signal paint box into a readout in MemoDetailDonnees. It maps the
 * pointer's x to a time between the panel's Tmin and Tmax, then maps that time to a sample index.
 * The readout shows the time and the four channels at that index, converted with the factors and
 * equipment number held in Etat. Every check that fails stops early, so the memo keeps only the
 * lines written so far.
 */
#include "views/SignalDetail.h"

#include <cmath>
#include <string>

#include "common/Fixed.h"
#include "common/Round.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"
#include "views/DessineVoie.h"

namespace gvx {

void PaintBoxSignalMouseDown(TextesPanneau& panneau, int32_t X, int32_t /*Y*/, int32_t W) {
  if (Etat.TypeAffichage != VueSignalBrut) return;
  auto& memo = panneau.MemoDetailDonnees;
  // The memo is cleared before the time boxes are read, so a conversion error leaves it empty.
  memo.clear();
  const double Tmin = LitTempsPanneau(panneau.EdtTmin, "Time window start");
  const double Tmax = LitTempsPanneau(panneau.EdtTmax, "Time window end");

  if (W == 40) return;  // a paint box too narrow to hold a trace
  // The trace spans x = 30 to W - 10. For example, W = 440, X = 230, Tmin = 0 and Tmax = 2 give t
  // = 2 · 200 / 400 = 1 s.
  const double t = Tmin + (Tmax - Tmin) * (X - 30) / (W - 40);
  // A time box holding an infinite value or NaN yields no line at all.
  if (!std::isfinite(t)) return;
  memo.push_back("Time : " + fixed(t, 5, 3));

  const double position = t * Etat.FrequenceEchantillonnage;
  // This is checked before Round, so a time far off the record gives the time line alone.
  if (!RoundFits(position)) return;
  const int32_t i = Round(position);
  if (i < 0 || i >= TailleMaxSignal) return;
  const auto at = [i](const TableauSignalsismique& v) { return static_cast<double>(v[static_cast<size_t>(i)]); };

  // A factor of exactly 1 shows the raw value in Pa; any other factor shows the value times the
  // factor, divided by 100, in mbar.
  if (Etat.CoefAcoustique == 1.0)
    memo.push_back("Pacc : " + fixed(at(Etat.VoieAcoustique), 4, 0) + " Pa");
  else
    memo.push_back("Pacc : " + fixed(at(Etat.VoieAcoustique) * Etat.CoefAcoustique / 100, 4, 0) + " mbar");
  if (HoldsAccelerations(Etat.NumeroAppareil)) {
    // An accelerometer: its ground channels are mg, never to be shown as mm/s.
    memo.push_back("Arad : " + fixed(Milligals(at(Etat.VoieRadiale), Etat.CoefVitesse), 4, 1) + " mg");
    memo.push_back("Atrans : " + fixed(Milligals(at(Etat.VoieTransverse), Etat.CoefVitesse), 4, 1) + " mg");
    memo.push_back("Avert : " + fixed(Milligals(at(Etat.VoieVerticale), Etat.CoefVitesse), 4, 1) + " mg");
    return;
  }
  memo.push_back("Vrad : " + fixed(MmPerSecond(at(Etat.VoieRadiale), Etat.CoefVitesse), 4, 1) + " mm/s");
  memo.push_back("Vtrans : " + fixed(MmPerSecond(at(Etat.VoieTransverse), Etat.CoefVitesse), 4, 1) + " mm/s");
  memo.push_back("Vvert : " + fixed(MmPerSecond(at(Etat.VoieVerticale), Etat.CoefVitesse), 4, 1) + " mm/s");
}

}  // namespace gvx
