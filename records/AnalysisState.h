#pragma once
#include <cstdint>
#include <string>

#include "records/ArrayTypes.h"
#include "records/Fallbacks.h"

namespace gvx {

// View kinds of TypeAffichage.
enum VueKind : int32_t {
  VueAucune = 0,
  VueSignalBrut = 1,
  VueVitesseFrequence = 2,
  VueSpectres = 3,
  VuePonderee = 4,
  VueFiltree = 5,
  VueAcceleration = 6,
  VueDeplacement = 7,
  VueSimulee = 8,
  VueConformite = 9,  // a rule's compliance chart
};

// Everything known about the loaded record: the one process-wide store.
// Arrays are full size for the whole run and are never allocated by a load or
// a command. Routines read and write the single instance `Etat` directly.
struct EtatAnalyse {
  // Record identity and header values.
  std::string CheminEnregistrement;  // full path of the record
  std::string NomEnregistrement;     // path without the file's extension: base of output names
  std::string LigneEnTete;           // line 3, whole
  std::string LigneEchantillonnage;  // line 4, whole
  std::string Sensibilite;           // sensitivity field of line 7
  // Header fields of the last load that did not convert and took their
  // defaults, as "line N (what): 'text'" items separated by "; ", a stated
  // sampling rate below 1024, and a sample count above the sample lines the
  // file holds; empty when every field converted and every sample was there.
  // The window loads such records as they are (missing samples read as
  // zeros); gvx refuses them unless --lenient accepted them.
  std::string DefautsEnTete;
  ReadFallbacks Fallbacks;  // the same as values, with the sampling rate line 4 states
  bool DefautsAcceptes = false;  // gvx --lenient: the fallbacks above were accepted
  int32_t NumeroEnregistrement = 0;
  int32_t NumeroAppareil = 0;
  int32_t FrequenceEchantillonnage = 0;  // samples per second, at least 1024 after a load
  int32_t NombreEchantillons = 0;        // samples per channel, N
  int32_t TailleFFT = 0;                 // 4096, 8192, 16384 or 32768
  double PasFrequence = 0;               // Hz per spectrum bin, set by the load command
  double CoefVitesse = 0;                // mm/s = counts * CoefVitesse * 0.254
  double CoefAcoustique = 0;             // Pa = counts * CoefAcoustique

  // Channels, in counts.
  TableauSignalsismique VoieAcoustique;
  TableauSignalsismique VoieRadiale;
  TableauSignalsismique VoieVerticale;
  TableauSignalsismique VoieTransverse;

  // Raw spectra (shared by "Frecuency Analysis" and "Weighting").
  TableauTransformeeFourrier DFTAcoustique;
  TableauTransformeeFourrier DFTRadiale;
  TableauTransformeeFourrier DFTTransverse;
  TableauTransformeeFourrier DFTVerticale;

  // Velocity-frequency tables and the regulatory limit curve.
  TableauCourbeVitesseFrequence CourbeVFRadiale;
  TableauCourbeVitesseFrequence CourbeVFTransverse;
  TableauCourbeVitesseFrequence CourbeVFVerticale;
  TableauCourbeVitesseFrequence CourbeReglementaire;

  // Weighting curves and band masks, one factor per bin.
  TableauCoefPonderation CoefPonderationSismique;
  TableauCoefPonderation CoefPonderationAcoustique;
  TableauCoefPonderation MasqueFiltre;
  TableauCoefPonderation MasqueDeplacement;
  TableauCoefPonderation MasqueAcceleration;
  TableauCoefPonderation MasqueSimulation;

  // Derived signals.
  TableauSignalsismique VoiePondereeAcoustique;
  TableauSignalsismique VoiePondereeRadiale;
  TableauSignalsismique VoiePondereeTransverse;
  TableauSignalsismique VoiePondereeVerticale;
  TableauSignalsismique VoieFiltreeAcoustique;
  TableauSignalsismique VoieFiltreeRadiale;
  TableauSignalsismique VoieFiltreeTransverse;
  TableauSignalsismique VoieFiltreeVerticale;
  TableauSignalsismique DeplacementRadial;
  TableauSignalsismique DeplacementTransverse;
  TableauSignalsismique DeplacementVertical;
  TableauSignalsismique AccelerationRadiale;
  TableauSignalsismique AccelerationTransverse;
  TableauSignalsismique AccelerationVerticale;
  TableauSignalsismique AccelerationExportRadiale;
  TableauSignalsismique AccelerationExportTransverse;
  TableauSignalsismique AccelerationExportVerticale;
  TableauSignalsismique VoieSimuleeRadiale;
  TableauSignalsismique VoieSimuleeTransverse;
  TableauSignalsismique VoieSimuleeVerticale;

  // Spectrum arrays of their own for the filter, displacement, acceleration
  // and simulation pipelines.
  TableauTransformeeFourrier DFTFiltreeAcoustique;
  TableauTransformeeFourrier DFTFiltreeRadiale;
  TableauTransformeeFourrier DFTFiltreeTransverse;
  TableauTransformeeFourrier DFTFiltreeVerticale;
  TableauTransformeeFourrier DFTDeplacementRadial;
  TableauTransformeeFourrier DFTDeplacementTransverse;
  TableauTransformeeFourrier DFTDeplacementVertical;
  TableauTransformeeFourrier DFTAccelerationRadiale;
  TableauTransformeeFourrier DFTAccelerationTransverse;
  TableauTransformeeFourrier DFTAccelerationVerticale;
  TableauTransformeeFourrier DFTSimuleeRadiale;
  TableauTransformeeFourrier DFTSimuleeTransverse;
  TableauTransformeeFourrier DFTSimuleeVerticale;

  // Firing sequence.
  TableauTempsdeDepart TempsDeDepart;
  std::string FichierSequence;

  // Flags.
  bool SignalCharge = false;
  bool SequenceChargee = false;
  bool FFTCalculee = false;
  bool FichierFFTEcrit = false;  // "FFT.csv" written for the loaded record
  bool PonderationCalculee = false;
  bool DeplacementCalcule = false;
  bool AccelerationCalculee = false;
  bool SimulationCalculee = false;
  // The velocity-frequency tables and the filtered signals, recomputed at
  // every request, belong to the record as it stands: "Print" must not put
  // those of the record before "Setting Zero" beside its corrected traces.
  bool CourbeVFCalculee = false;
  bool FiltreCalcule = false;
  bool ConformiteCalculee = false;  // the compliance chart's verdict, for the record as it stands
  bool SignalIncorrect = false;

  int32_t TypeAffichage = VueAucune;
};

// The single instance. Static storage: its arrays start at zero and their
// pages only become resident when used.
extern EtatAnalyse Etat;

// Makes the program's zero-initialised statics (the analysis state, the
// FFT's tables) resident in one call, before a run that writes most of them:
// one call costs a fraction of the thousands of single page faults it
// replaces. Returns false, doing nothing, when the analysis state does not lie
// among those statics (so the range would not be the one meant).
bool MakeStaticsResident();

// Back to the program-start state (all zero, empty, false). For tests.
void ReinitialiseEtat();

// Sets all 32768 samples of the four channels to 0 (before a load).
void InitialisationFichier();

// Offset removal: each channel loses the rounded mean of its samples 0..249.
void RecalageZero();

// Clears FFTCalculee, PonderationCalculee, DeplacementCalcule,
// AccelerationCalculee and SimulationCalculee together, and forgets that
// "FFT.csv" was written and that the velocity-frequency tables, the
// filtered signals and the compliance chart's verdict were computed.
void EffaceCalculs();

}  // namespace gvx
