#include "print/PageSetup.h"

#include "print/ImprimeCadre.h"

namespace gvx {

void ImprimePage(PrintJob& imprimante, const TextesPanneau& panneau,
                 const std::function<void(Canvas&, const PageScale&)>& dessin) {
  imprimante.SetPortrait();
  Canvas& canvas = imprimante.Begin();
  try {
    const PageScale page = PageScale::Of(canvas);
    ImprimeCadre(canvas, page, panneau);
    dessin(canvas, page);
  } catch (...) {
    imprimante.Abandon();
    throw;
  }
  imprimante.End();
}

}  // namespace gvx
