#pragma once
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"

namespace gvx {

// Rectangular band mask for bins 0 .. TailleFFT-1: 1.0 where
// bas <= i * PasFrequence <= haut (Hz, both edges included), 0 elsewhere.
void ConstruitMasque(TableauCoefPonderation& masque, double bas, double haut);

// MasqueFiltre between the whole numbers typed in EdtFinf and EdtFsup.
// Both texts are converted before anything is built: a text that is not a
// whole number raises ConversionError and leaves the mask as it was.
void FiltreSignalBrut(const TextesPanneau& panneau);

// MasqueDeplacement, 2 Hz to 100 Hz (displacement).
void FiltreDepl();
// MasqueAcceleration, 1 Hz to 100 Hz (acceleration).
void FiltreAccel();
// MasqueSimulation, 1 Hz to 100 Hz (blast simulation).
void FiltreSignalSimule();

}  // namespace gvx
