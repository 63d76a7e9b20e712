/*
 * Draws the raw-signal view. The acoustic channel comes first, on its own scale. The three ground
 * channels follow, sharing the scale and label quantity from RawGroundTraces. Each trace is
 * preceded by its short name, written in the trace's colour.
 */
#include "views/DessineSignal.h"

#include "common/Round.h"
#include "records/AnalysisState.h"
#include "views/DessineVoie.h"
#include "views/Scales.h"

namespace gvx {

void DessineSignal(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t W = canvas.Width(), H = canvas.Height();
  const int32_t Y = Round(H / 8.0);
  // Traces start at x = 30, leaving room for the names, and stop 10 pixels before the right edge.
  // With H = 800, Y = 100 and each trace is 80 pixels high.
  const int32_t L = W - 40, h = Y - 20;

  canvas.SetFontColor(clRed);
  canvas.TextOut(5, Y - 5, "Acc");
  DessineVoie(canvas, panneau, Etat.VoieAcoustique, clRed, 30, Y, L, h, AcousticScale(), Quantity::Pressure);

  // One scale and one label quantity for the three, as on the printed page.
  const RawGround ground = RawGroundTraces();
  const double echelle = ground.scale;
  const Quantity kind = ground.quantity;

  canvas.SetFontColor(clBlue);
  canvas.TextOut(5, 3 * Y - 5, "Rad");
  DessineVoie(canvas, panneau, Etat.VoieRadiale, clBlue, 30, 3 * Y, L, h, echelle, kind);
  canvas.TextOut(5, 5 * Y - 5, "Tran");
  DessineVoie(canvas, panneau, Etat.VoieTransverse, clBlue, 30, 5 * Y, L, h, echelle, kind);
  canvas.SetFontColor(clGreen);
  canvas.TextOut(5, 7 * Y - 5, "Vert");
  DessineVoie(canvas, panneau, Etat.VoieVerticale, clGreen, 30, 7 * Y, L, h, echelle, kind);
  // Resets the font to black for text drawn afterwards.
  canvas.SetFontColor(clBlack);
}

}  // namespace gvx
