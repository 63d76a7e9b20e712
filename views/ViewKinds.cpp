#include "views/ViewKinds.h"

#include <iterator>

#include "views/DerivedViews.h"
#include "views/DessineSignal.h"
#include "views/FFTView.h"
#include "views/VelocityFrequencyView.h"

namespace gvx {

namespace {
// Kind 2 is not redrawn: "Redraw Analysis" has never drawn the
// velocity-frequency chart. The filter is the only command that reads the band.
constexpr ViewKind kKinds[] = {
    {VueSignalBrut, "raw", &EtatAnalyse::SignalCharge, "signals", true, false, false, BtnSignalBrutClick,
     DessineSignal},
    {VueVitesseFrequence, "vf", &EtatAnalyse::CourbeVFCalculee, "velocity-frequency points", false, false, false,
     CourbeVitesseFrequenceMenuClick, DessineSignalCourbeVitesseFrequence},
    {VueSpectres, "spectrum", &EtatAnalyse::FFTCalculee, "spectra", true, false, true, FFTClick,
     DessineSignalavecFFT},
    {VuePonderee, "weighted", &EtatAnalyse::PonderationCalculee, "weighted signals", true, false, true,
     PonderationClick, AfficheValeurponderee},
    {VueFiltree, "filtered", &EtatAnalyse::FiltreCalcule, "filtered signals", true, true, true, FiltreClick,
     Affichesignalfiltre},
    {VueAcceleration, "acceleration", &EtatAnalyse::AccelerationCalculee, "accelerations", true, false, true,
     AccelerationClick, AfficheAcceleration},
    {VueDeplacement, "displacement", &EtatAnalyse::DeplacementCalcule, "displacements", true, false, true,
     DeplacementClick, AfficheDeplacement},
    {VueSimulee, "simulated", &EtatAnalyse::SimulationCalculee, "simulated signals", true, false, true,
     SimulationdusignalClick, AffichesignalSimule},
};
static_assert(std::size(kKinds) == VueSimulee);
}  // namespace

std::span<const ViewKind> ViewKinds() { return kKinds; }

const ViewKind* FindViewKind(int32_t kind) {
  if (kind < VueSignalBrut || kind > VueSimulee) return nullptr;
  return &kKinds[kind - VueSignalBrut];
}

const ViewKind* FindViewKind(std::string_view name) {
  for (const ViewKind& v : kKinds)
    if (name == v.name) return &v;
  return nullptr;
}

CommandResult RunViewCommand(TextesPanneau& panneau, int32_t kind, const std::string& low, const std::string& high) {
  const ViewKind* v = FindViewKind(kind);
  if (!v) return {};
  if (v->takesBand) {
    panneau.EdtFinf = low;
    panneau.EdtFsup = high;
  }
  return v->command(panneau);
}

bool ShouldDraw(const CommandResult& r) {
  const ViewKind* v = FindViewKind(r.view);
  if (!v || !Etat.SignalCharge || !(Etat.*v->computed)) return false;
  return !r.redraw || v->redrawn;
}

}  // namespace gvx
