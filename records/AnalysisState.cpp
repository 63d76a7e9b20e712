/*
 * Defines the single analysis state and the routines that reset parts of it: a full reset for
 * tests, a clear of the four recorded channels before a load, offset removal on those channels,
 * and a clear of the computed-result flags. MakeStaticsResident asks the kernel to fault in, in
 * one call, the zero-initialised static range that holds the state.
 */
#include "records/AnalysisState.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "common/Round.h"

namespace gvx {

EtatAnalyse Etat;

// Bounds of the program's zero-initialised statics, set by the linker.
extern "C" char __bss_start, _end;

bool MakeStaticsResident() {
  const auto debut = reinterpret_cast<uintptr_t>(&__bss_start);
  const auto fin = reinterpret_cast<uintptr_t>(&_end);
  const auto etat = reinterpret_cast<uintptr_t>(&Etat);
  // Refuses when the state lies outside the linker's zero-initialised range, so the advised range
  // is known to cover it.
  if (etat < debut || etat + sizeof(Etat) > fin) return false;
  constexpr uintptr_t kPage = 4096;
  // The range is shrunk inward to whole 4096-byte pages, since madvise takes a page-aligned start:
  // with __bss_start at 0x1234 and _end at 0x5678, a is 0x2000 and b is 0x5000, advising 0x3000
  // bytes, and the partial pages at each end fault in as usual.
  const uintptr_t a = (debut + kPage - 1) & ~(kPage - 1);
  const uintptr_t b = fin & ~(kPage - 1);
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
  // Older kernels without MADV_POPULATE_WRITE ignore the request.
  if (b > a) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
  return true;
}

namespace {
template <class A>
void Zero(A& a) {
  // Value-initialised elements are zero for every array kind used here, including TComplex with
  // its two doubles.
  std::fill(a.begin(), a.end(), typename A::value_type{});
}
}  // namespace

void ReinitialiseEtat() {
  EtatAnalyse& e = Etat;
  e.CheminEnregistrement.clear();
  e.NomEnregistrement.clear();
  e.LigneEnTete.clear();
  e.LigneEchantillonnage.clear();
  e.Sensibilite.clear();
  e.DefautsEnTete.clear();
  e.Fallbacks.clear();
  e.DefautsAcceptes = false;
  e.NumeroEnregistrement = e.NumeroAppareil = e.FrequenceEchantillonnage = 0;
  e.NombreEchantillons = e.TailleFFT = 0;
  e.PasFrequence = e.CoefVitesse = e.CoefAcoustique = 0;
  for (auto* a : {&e.VoieAcoustique, &e.VoieRadiale, &e.VoieVerticale, &e.VoieTransverse,
                  &e.VoiePondereeAcoustique, &e.VoiePondereeRadiale, &e.VoiePondereeTransverse,
                  &e.VoiePondereeVerticale, &e.VoieFiltreeAcoustique, &e.VoieFiltreeRadiale,
                  &e.VoieFiltreeTransverse, &e.VoieFiltreeVerticale, &e.DeplacementRadial,
                  &e.DeplacementTransverse, &e.DeplacementVertical, &e.AccelerationRadiale,
                  &e.AccelerationTransverse, &e.AccelerationVerticale,
                  &e.AccelerationExportRadiale, &e.AccelerationExportTransverse,
                  &e.AccelerationExportVerticale, &e.VoieSimuleeRadiale,
                  &e.VoieSimuleeTransverse, &e.VoieSimuleeVerticale})
    Zero(*a);
  for (auto* a : {&e.DFTAcoustique, &e.DFTRadiale, &e.DFTTransverse, &e.DFTVerticale,
                  &e.DFTFiltreeAcoustique, &e.DFTFiltreeRadiale, &e.DFTFiltreeTransverse,
                  &e.DFTFiltreeVerticale, &e.DFTDeplacementRadial, &e.DFTDeplacementTransverse,
                  &e.DFTDeplacementVertical, &e.DFTAccelerationRadiale,
                  &e.DFTAccelerationTransverse, &e.DFTAccelerationVerticale,
                  &e.DFTSimuleeRadiale, &e.DFTSimuleeTransverse, &e.DFTSimuleeVerticale})
    Zero(*a);
  for (auto* a : {&e.CourbeVFRadiale, &e.CourbeVFTransverse, &e.CourbeVFVerticale,
                  &e.CourbeReglementaire})
    Zero(*a);
  for (auto* a : {&e.CoefPonderationSismique, &e.CoefPonderationAcoustique, &e.MasqueFiltre,
                  &e.MasqueDeplacement, &e.MasqueAcceleration, &e.MasqueSimulation})
    Zero(*a);
  Zero(e.TempsDeDepart);
  e.FichierSequence.clear();
  e.SignalCharge = e.SequenceChargee = false;
  EffaceCalculs();
  e.SignalIncorrect = false;
  e.TypeAffichage = VueAucune;
}

void InitialisationFichier() {
  Zero(Etat.VoieAcoustique);
  Zero(Etat.VoieRadiale);
  Zero(Etat.VoieTransverse);
  Zero(Etat.VoieVerticale);
}

void RecalageZero() {
  // Clamped so a count outside 0..32768 cannot index past the arrays; a negative count corrects
  // nothing.
  const int32_t n = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  for (auto* voie : {&Etat.VoieAcoustique, &Etat.VoieRadiale, &Etat.VoieVerticale,
                     &Etat.VoieTransverse}) {
    // A wider sum: 250 large counts cannot overflow it.
    int64_t somme = 0;
    // The offset always comes from the first 250 slots, whatever the sample count: with those
    // samples summing to 1250 the offset is 5, and every sample drops by 5.
    for (int i = 0; i < 250; ++i) somme += (*voie)[static_cast<size_t>(i)];
    const int32_t offset = Round(static_cast<double>(somme) / 250.0);
    for (int32_t i = 0; i < n; ++i) {
      // Keep the corrected sample in range when a huge offset meets an extreme count.
      const int64_t v = static_cast<int64_t>((*voie)[static_cast<size_t>(i)]) - offset;
      (*voie)[static_cast<size_t>(i)] =
          static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
  }
}

void EffaceCalculs() {
  Etat.FFTCalculee = false;
  Etat.FichierFFTEcrit = false;
  Etat.PonderationCalculee = false;
  Etat.DeplacementCalcule = false;
  Etat.AccelerationCalculee = false;
  Etat.SimulationCalculee = false;
  Etat.CourbeVFCalculee = false;
  Etat.FiltreCalcule = false;
  Etat.ConformiteCalculee = false;
}

}  // namespace gvx
