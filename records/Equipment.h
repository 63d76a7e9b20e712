#pragma once
#include <cstdint>

namespace gvx {

// Equipment 106 is an accelerometer: its motion channels hold accelerations
// in mg (its CoefVitesse is the mg per count), not velocities.
inline constexpr int32_t kAccelerometerEquipment = 106;

// True for the equipment number of a record whose motion channels hold accelerations.
inline bool HoldsAccelerations(int32_t numeroAppareil) { return numeroAppareil == kAccelerometerEquipment; }

}  // namespace gvx
