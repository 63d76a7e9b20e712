#pragma once
#include <cstdint>
#include <initializer_list>

#include "records/ArrayTypes.h"
#include "records/Quantities.h"

namespace gvx {

// Full-scale values of the views, in counts.

// Acoustic scale: the channel's peak, at least 15.
double AcousticScale();

// Count of a velocity q in mm/s (also microns and mm/s2 for the derived
// signals): Round(q / (CoefVitesse * 0.254)). Raises Error when the record's
// velocity factor is 0 or so small that the count does not fit.
int32_t VelocityCount(double q);

// Count of an acceleration q in mg for equipment 106: Round(q / CoefVitesse).
int32_t MgCount(double q);

// The largest of `plancher` and the peaks (ValeurMax) of the channels, as a real.
double CommonScale(int32_t plancher, std::initializer_list<const TableauSignalsismique*> voies);

// The raw view's motion channels, on screen and on paper: one full scale for
// the three (their peak, at least 0.5 mm/s, or 10 mg for equipment 106, an
// accelerometer) and what their labels show. Raises Error as VelocityCount.
struct RawGround {
  double scale;
  Quantity quantity;
};
RawGround RawGroundTraces();

}  // namespace gvx
