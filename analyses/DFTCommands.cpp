// "Frecuency Analysis" and "Weighting": both work on the shared raw spectra.
#include <memory>

#include "analyses/BandFilter.h"
#include "analyses/CommandHelpers.h"
#include "analyses/SignalExport.h"
#include "analyses/SauvegardeDFT.h"
#include "analyses/Weighting.h"
#include "analyses/WeightedSignals.h"
#include "dsp/CalculDFT.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {
// The four raw spectra, in the order acoustic, radial, transverse, vertical.
void CalculeSpectresBruts() {
  const int32_t n = Etat.TailleFFT;
  const double pas = Etat.PasFrequence;
  CalculSpectre(n, Etat.VoieAcoustique, Etat.DFTAcoustique, pas);
  CalculSpectre(n, Etat.VoieRadiale, Etat.DFTRadiale, pas);
  CalculSpectre(n, Etat.VoieTransverse, Etat.DFTTransverse, pas);
  CalculSpectre(n, Etat.VoieVerticale, Etat.DFTVerticale, pas);
}

// "FFT.csv" when the held spectra were computed by "Weighting": they have been
// weighted in place since, so the file gets raw spectra computed on the side
// and the held ones stay as they are.
void SauvegardeDFTBrute() {
  struct Spectres {
    TableauTransformeeFourrier v[4];
  };
  static std::unique_ptr<Spectres> s;  // made on the first such run only
  if (!s) s = std::make_unique<Spectres>();
  const int32_t n = Etat.TailleFFT;
  const double pas = Etat.PasFrequence;
  CalculSpectre(n, Etat.VoieAcoustique, s->v[0], pas);
  CalculSpectre(n, Etat.VoieRadiale, s->v[1], pas);
  CalculSpectre(n, Etat.VoieVerticale, s->v[2], pas);
  CalculSpectre(n, Etat.VoieTransverse, s->v[3], pas);
  const TableauTransformeeFourrier* const spectres[4] = {&s->v[0], &s->v[1], &s->v[2], &s->v[3]};
  SauvegardeDFT(spectres);
}
}  // namespace

// Spectra once per record with their file "FFT.csv", then view 3.
CommandResult FFTClick(TextesPanneau&) {
  if (!Etat.SignalCharge) {
    return Refused(Refusal::NoRecord);
  }
  if (!Etat.FFTCalculee) {
    CalculeSpectresBruts();
    SauvegardeDFT();  // a failure leaves FFTCalculee clear: the next run writes again
    Etat.FFTCalculee = true;
    Etat.FichierFFTEcrit = true;
  } else if (!Etat.FichierFFTEcrit) {
    // Spectra first computed by "Weighting": the file is still owed.
    if (Etat.PonderationCalculee)
      SauvegardeDFTBrute();
    else
      SauvegardeDFT();
    Etat.FichierFFTEcrit = true;
  }
  Etat.TypeAffichage = VueSpectres;
  return Draw(VueSpectres);
}

// The weighted signals of the loaded record, computed once per record from
// the shared spectra; true when computed by this call.
bool CalculeSignauxPonderes() {
  if (!Etat.FFTCalculee) {
    CalculeSpectresBruts();
    Etat.FFTCalculee = true;
  }
  FichiersPonderation();
  if (Etat.PonderationCalculee) return false;
  const int32_t n = Etat.TailleFFT;
  const int32_t utiles = BinsUtiles();  // the bins above are zero in the raw spectra
  AppliqueCoefficients(utiles, Etat.CoefPonderationAcoustique, Etat.DFTAcoustique);
  CalculSignalInverse(n, Etat.DFTAcoustique, Etat.VoiePondereeAcoustique);
  AppliqueCoefficients(utiles, Etat.CoefPonderationSismique, Etat.DFTRadiale);
  CalculSignalInverse(n, Etat.DFTRadiale, Etat.VoiePondereeRadiale);
  AppliqueCoefficients(utiles, Etat.CoefPonderationSismique, Etat.DFTTransverse);
  CalculSignalInverse(n, Etat.DFTTransverse, Etat.VoiePondereeTransverse);
  AppliqueCoefficients(utiles, Etat.CoefPonderationSismique, Etat.DFTVerticale);
  CalculSignalInverse(n, Etat.DFTVerticale, Etat.VoiePondereeVerticale);
  Etat.PonderationCalculee = true;
  return true;
}

// Regulatory weighting of the four channels once per record, exported, then view 4.
CommandResult PonderationClick(TextesPanneau&) {
  if (!Etat.SignalCharge) {
    return Refused(Refusal::NoRecord);
  }
  // The flag is set before the export: a failed export is not retried, the signals stay.
  if (CalculeSignauxPonderes())
    SauvegardeSignal("pondere", Etat.VoiePondereeAcoustique, Etat.VoiePondereeRadiale,
                     Etat.VoiePondereeVerticale, Etat.VoiePondereeTransverse);
  Etat.TypeAffichage = VuePonderee;
  return Draw(VuePonderee);
}

}  // namespace gvx
