#include "print/PageSetup.h"

#include "common/Round.h"
#include "print/ImprimeCadre.h"

namespace gvx {

double FacteurX = 0;
double FacteurY = 0;

int32_t PointsX(double cm) { return Round(cm * FacteurX); }
int32_t PointsY(double cm) { return Round(cm * FacteurY); }

void ImprimePage(PrintJob& imprimante, const TextesPanneau& panneau, const std::function<void(Canvas&)>& dessin) {
  imprimante.SetPortrait();
  Canvas& page = imprimante.Begin();
  try {
    FacteurX = page.DpiX() / 2.54;
    FacteurY = page.DpiY() / 2.54;
    ImprimeCadre(page, panneau);
    dessin(page);
  } catch (...) {
    imprimante.Abandon();
    throw;
  }
  imprimante.End();
}

}  // namespace gvx
