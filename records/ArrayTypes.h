#pragma once
#include <array>
#include <cstdint>
#include <utility>

namespace gvx {

// Every channel and spectrum array holds this many entries (indices 0 .. 32767).
constexpr int32_t TailleMaxSignal = 32768;

// A complex value of a spectrum array: real part Re, imaginary part Im.
// No member initialisers: the state's static spectrum arrays must stay in
// zeroed pages that are never written before use (TComplex{} is still zero).
struct TComplex {
  double Re;
  double Im;
};

// One channel in recorder counts.
using TableauSignalsismique = std::array<int32_t, TailleMaxSignal>;
// One spectrum; bin i stands for i * PasFrequence Hz.
using TableauTransformeeFourrier = std::array<TComplex, TailleMaxSignal>;
// One real factor per spectrum bin (weighting curve or band mask).
using TableauCoefPonderation = std::array<double, TailleMaxSignal>;
// Half-period points: first = frequency in Hz, second = velocity in mm/s.
// The first entry whose frequency is 0 ends the list.
constexpr int32_t TailleCourbeVF = 1001;
using TableauCourbeVitesseFrequence = std::array<std::pair<double, double>, TailleCourbeVF>;
// Firing times in samples; the list ends at the first negative entry.
constexpr int32_t TailleTempsDeDepart = 1000;
using TableauTempsdeDepart = std::array<int32_t, TailleTempsDeDepart>;

}  // namespace gvx
