#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "print/PageScale.h"
#include "print/PrintJob.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"
#include "views/FFTView.h"
#include "views/VelocityFrequencyView.h"

namespace gvx {

// Velocity-frequency report (view kind 2): for the radial, transverse and
// vertical channels, a log-log chart of the half-period points against the
// regulatory limit curve, and the channel's trace beside it. One page in a job
// of its own; an error after the job began abandons it.
void ImprimeSignalCourbe(PrintJob& job, TextesPanneau& panel);

// One velocity-frequency chart at the page's scale, a 5.5 cm square centred
// vertically on PositionY (dots): 1 to 100 Hz across from x 1.25 cm, 0.1 to
// 100 mm/s up, ticks, labels, the limit curve CourbeReglementaire in black, and a
// white square outlined in `couleur` for each pair of TableauVF up to 100 Hz
// (pairs with no logarithm, a velocity or frequency of 0 or less, are left
// out). With `title` (the page's first chart) the page's title is written
// 0.5 cm over it, at 12 cm. Leaves the pen in `couleur` and the font "Arial" 5.
void ImprimeTableauVitesseFrequence(Canvas& canvas, const PageScale& page,
                                    const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur, int32_t PositionY,
                                    bool title = false);

// The page's velocity-frequency chart (dots, at the page's scale), its labels
// kept in `column`, which must outlive the style.
ChartStyle PageChart(const PageScale& page, const LabelColumn& column);

// Spectrum report (view kind 3): for each of the four channels, its spectrum
// from 1 to 100 Hz and its trace beside it. Raises Error before the job begins
// when the frequency step PasFrequence is not positive.
void ImprimeSignalavecFFT(PrintJob& job, TextesPanneau& panel);

// One spectrum panel at the page's scale, a 4 cm square centred vertically on
// PositionY (dots): 0 to 100 Hz across from x 1.25 cm, the moduli of the bins
// from 1 to 100 Hz relative to the largest, and that bin's frequency in whole
// hertz above the panel (no label when the band is all zero). Leaves the pen in
// `couleur` and the font "Arial" 7.
void ImprimeAnalyseFFT(Canvas& canvas, const PageScale& page, const TableauTransformeeFourrier& DFT, Couleur couleur,
                       int32_t PositionY);

// The page's spectrum panel (dots, at the page's scale), its labels kept in
// `column`, which must outlive the style.
SpectrumStyle PageSpectrum(const PageScale& page, const LabelColumn& column);

// Compliance chart report (view kind 9): the rule's title, its chart with
// the verdict's points and the verdict in words, under the frame and headings
// of every report page.
void ImprimeConformite(PrintJob& job, TextesPanneau& panel);

}  // namespace gvx
