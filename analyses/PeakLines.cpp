/*
 * Turns the loaded record's channel peaks and peak vector sum into values with units, plus the
 * fixed-width texts that displays and reports share. Each channel's unit depends on the acoustic
 * factor and the equipment number, both read from the shared state.
 */
#include "analyses/PeakLines.h"

#include <cmath>

#include "analyses/Peaks.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"

namespace gvx {

std::string ChannelPeak::ValueText() const { return fixed(value, 4, decimals); }

std::string ChannelPeak::HertzText() const { return fixed(hertz, 4, 1); }

std::string VectorSumText(double mmPerSecond) { return fixed(mmPerSecond, 4, 1); }

std::string VectorSumTimeText(double seconds) { return fixed(seconds, 5, 3); }

PeakLines RecordPeakLines(double (*mmPerSecond)(double counts, double coefVitesse)) {
  const TableauSignalsismique& a = Etat.VoieAcoustique;
  const int32_t pa = ValeurMax(a);
  PeakLines lines;
  // The exact comparison with 1.0 selects the dB line; any other factor, even one just off 1,
  // gives kPa.
  if (Etat.CoefAcoustique == 1.0)
    lines.acoustic = {DecibelsOr(pa, kNoPressureShows94dB), 0, "dB", PeakFrequencyHz(a)};
  else
    lines.acoustic = {pa > 0 ? KiloPascals(pa, Etat.CoefAcoustique) : 0.0, 2, "kPa", PeakFrequencyHz(a)};
  const bool mg = HoldsAccelerations(Etat.NumeroAppareil);
  auto motion = [&](const TableauSignalsismique& v) {
    const int32_t pic = ValeurMax(v);
    return ChannelPeak{mg ? Milligals(pic, Etat.CoefVitesse) : mmPerSecond(pic, Etat.CoefVitesse), 1,
                       mg ? "mg" : "mm/s", PeakFrequencyHz(v)};
  };
  lines.radial = motion(Etat.VoieRadiale);
  lines.transverse = motion(Etat.VoieTransverse);
  lines.vertical = motion(Etat.VoieVerticale);
  return lines;
}

std::optional<VectorSumPeak> RecordVectorSum() {
  if (HoldsAccelerations(Etat.NumeroAppareil)) return std::nullopt;
  const SommeVectorielle s = SommeVectorielleMax(Etat.VoieRadiale, Etat.VoieTransverse, Etat.VoieVerticale);
  // s.carre is the squared magnitude in counts; its square root is converted to mm/s once.
  VectorSumPeak v{MmPerSecond(std::sqrt(static_cast<double>(s.carre)), Etat.CoefVitesse), std::nullopt};
  // A negative index or a sampling rate of 0 leaves time empty. For example, index 1500 at 1000 Hz
  // gives 1.5 s.
  if (s.indice >= 0 && Etat.FrequenceEchantillonnage > 0)
    v.time = static_cast<double>(s.indice) / Etat.FrequenceEchantillonnage;
  return v;
}

}  // namespace gvx
