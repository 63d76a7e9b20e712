#pragma once
#include <cmath>
#include <cstdint>

namespace gvx {

// What a trace holds, which chooses the wording of its peak label. Each value
// stands for one kind of data the system names (in brackets).
enum class Quantity {
  None,              // no label
  Pressure,          // air overpressure ("acoustique")
  WeightedPressure,  // weighted air overpressure, dBA ("acoustiquepond")
  Velocity,          // ground velocity ("vitesse")
  Displacement,      // ground displacement ("deplacement")
  Acceleration,      // ground acceleration ("acceleration")
  Acceleration106,   // acceleration recorded by equipment 106, in mg ("acceleration_106")
};

// The unit conversions of the records, written once. Each keeps the order of
// its operations: the same counts give the same last bit, so the same text.

// mm/s per count of a velocity channel (CoefVitesse x 0.254).
inline double MmPerSecondPerCount(double coefVitesse) { return coefVitesse * 0.254; }

// A velocity in counts as mm/s: counts x CoefVitesse x 0.254.
inline double MmPerSecond(double counts, double coefVitesse) { return counts * coefVitesse * 0.254; }

// The same, multiplied in the order the information panel and `gvx info` have
// always used (0.254 first): the last bit may differ from MmPerSecond, so the
// panel keeps its own order to show the texts it always showed.
inline double MmPerSecondPanel(double counts, double coefVitesse) { return counts * 0.254 * coefVitesse; }

// An acceleration of equipment 106 in counts as mg (its CoefVitesse is the mg per count).
inline double Milligals(double counts, double coefVitesse) { return counts * coefVitesse; }

// A frequency in tenths of a hertz (as FrequenceduMax and the record headers give it) as hertz.
inline double Hertz(int32_t tenths) { return tenths / 10.0; }

// An air overpressure in counts as kPa.
inline double KiloPascals(double counts, double coefAcoustique) { return counts * coefAcoustique / 1000.0; }

// Reference pressure of the decibel levels: 20 micropascals.
inline constexpr double kReferencePa = 0.00002;

// Level in dB of a pressure in Pa, re 20 uPa. Only for a pressure above 0:
// callers that may meet none use DecibelsOr with one of the answers below.
inline double Decibels(double pascals) { return 20.0 * std::log10(pascals / kReferencePa); }

// A pressure in Pa from a level in dB re 20 uPa.
inline double PascalsFromDecibels(double decibels) { return kReferencePa * std::pow(10.0, decibels / 20.0); }

// What a level reads when the channel holds no pressure (log10 of 0 is minus infinity).
// The panel, `gvx info` and the page frame's heading show the level of 1 Pa.
inline constexpr double kNoPressureShows94dB = 94.0;
// The printed weighting report and the record browser's table show 0 dB.
inline constexpr double kNoPressureShows0dB = 0.0;

// Level in dB of a pressure in Pa, or whenNoPressure when the pressure is not above 0.
inline double DecibelsOr(double pascals, double whenNoPressure) {
  return pascals > 0 ? Decibels(pascals) : whenNoPressure;
}

}  // namespace gvx
