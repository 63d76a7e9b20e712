#include "views/DessineVue.h"

#include "records/AnalysisState.h"
#include "views/DerivedViews.h"
#include "views/DessineSignal.h"
#include "views/FFTView.h"
#include "views/VelocityFrequencyView.h"

namespace gvx {

void DessineVue(Canvas& canvas, TextesPanneau& panneau, int32_t kind) {
  switch (kind) {
    case VueSignalBrut: DessineSignal(canvas, panneau); break;
    case VueVitesseFrequence: DessineSignalCourbeVitesseFrequence(canvas, panneau); break;
    case VueSpectres: DessineSignalavecFFT(canvas, panneau); break;
    case VuePonderee: AfficheValeurponderee(canvas, panneau); break;
    case VueFiltree: Affichesignalfiltre(canvas, panneau); break;
    case VueAcceleration: AfficheAcceleration(canvas, panneau); break;
    case VueDeplacement: AfficheDeplacement(canvas, panneau); break;
    case VueSimulee: AffichesignalSimule(canvas, panneau); break;
    default: break;
  }
}

}  // namespace gvx
