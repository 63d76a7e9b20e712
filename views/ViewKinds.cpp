/*
 * Holds the table of the nine view kinds and the lookups over it. Each row ties a TypeAffichage
 * value to its name, its computed flag in EtatAnalyse, its command and its draw function.
 * RunViewCommand runs a kind's command. ViewToDraw then checks that command's CommandResult
 * against Etat's flags to decide whether its view may be drawn. A compile-time check keeps each
 * row at the index of its kind, which the numeric FindViewKind relies on. TwoColumnScales derives
 * the two columns' scales from a row's derived channels and floor.
 */
#include "views/ViewKinds.h"

#include <algorithm>
#include <iterator>

#include "views/ComplianceView.h"
#include "views/DerivedViews.h"
#include "views/DessineSignal.h"
#include "views/FFTView.h"
#include "views/Scales.h"
#include "views/VelocityFrequencyView.h"

namespace gvx {

namespace {
// Kind 2 is not redrawn: "Redraw Analysis" has never drawn the
// velocity-frequency chart. The filter is the only command that reads the band.
constexpr ViewKind kKinds[] = {
    {.kind = VueSignalBrut,
     .name = "raw",
     .computed = &EtatAnalyse::SignalCharge,
     .arrays = "signals",
     .redrawn = true,
     .command = BtnSignalBrutClick,
     .draw = DessineSignal},
    {.kind = VueVitesseFrequence,
     .name = "vf",
     .computed = &EtatAnalyse::CourbeVFCalculee,
     .arrays = "velocity-frequency points",
     .command = CourbeVitesseFrequenceMenuClick,
     .draw = DessineSignalCourbeVitesseFrequence},
    {.kind = VueSpectres,
     .name = "spectrum",
     .computed = &EtatAnalyse::FFTCalculee,
     .arrays = "spectra",
     .redrawn = true,
     .writesFiles = true,
     .command = FFTClick,
     .draw = DessineSignalavecFFT},
    {.kind = VuePonderee,
     .name = "weighted",
     .computed = &EtatAnalyse::PonderationCalculee,
     .arrays = "weighted signals",
     .redrawn = true,
     .writesFiles = true,
     .command = PonderationClick,
     .draw = AfficheValeurponderee},
    {.kind = VueFiltree,
     .name = "filtered",
     .computed = &EtatAnalyse::FiltreCalcule,
     .arrays = "filtered signals",
     .derived = {&EtatAnalyse::VoieFiltreeRadiale, &EtatAnalyse::VoieFiltreeTransverse,
                 &EtatAnalyse::VoieFiltreeVerticale},
     .floor = 0.5,
     .sharedScale = true,
     .redrawn = true,
     .takesBand = true,
     .writesFiles = true,
     .command = FiltreClick,
     .draw = Affichesignalfiltre},
    {.kind = VueAcceleration,
     .name = "acceleration",
     .computed = &EtatAnalyse::AccelerationCalculee,
     .arrays = "accelerations",
     .derived = {&EtatAnalyse::AccelerationRadiale, &EtatAnalyse::AccelerationTransverse,
                 &EtatAnalyse::AccelerationVerticale},
     .floor = 50,
     .quantity = Quantity::Acceleration,
     .redrawn = true,
     .writesFiles = true,
     .command = AccelerationClick,
     .draw = AfficheAcceleration},
    {.kind = VueDeplacement,
     .name = "displacement",
     .computed = &EtatAnalyse::DeplacementCalcule,
     .arrays = "displacements",
     .derived = {&EtatAnalyse::DeplacementRadial, &EtatAnalyse::DeplacementTransverse,
                 &EtatAnalyse::DeplacementVertical},
     .floor = 10,
     .quantity = Quantity::Displacement,
     .redrawn = true,
     .writesFiles = true,
     .command = DeplacementClick,
     .draw = AfficheDeplacement},
    {.kind = VueSimulee,
     .name = "simulated",
     .computed = &EtatAnalyse::SimulationCalculee,
     .arrays = "simulated signals",
     .derived = {&EtatAnalyse::VoieSimuleeRadiale, &EtatAnalyse::VoieSimuleeTransverse,
                 &EtatAnalyse::VoieSimuleeVerticale},
     .floor = 0.5,
     .sharedScale = true,
     .redrawn = true,
     .writesFiles = true,
     .needsSequence = true,
     .command = SimulationdusignalClick,
     .draw = AffichesignalSimule},
    {.kind = VueConformite,
     .name = "compliance",
     .computed = &EtatAnalyse::ConformiteCalculee,
     .arrays = "compliance verdict and its points",
     .redrawn = true,
     .command = ConformiteClick,
     .draw = DessineConformite},
};
// FindViewKind finds a kind by its place: each row sits at its kind's place.
consteval bool EachKindInPlace() {
  // The row count must cover every kind from VueSignalBrut to VueConformite, so that kind -
  // VueSignalBrut indexes each row.
  if (std::size(kKinds) != VueConformite - VueSignalBrut + 1) return false;
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].kind != VueSignalBrut + static_cast<int32_t>(i)) return false;
  return true;
}
// Adding or reordering a row without matching its kind fails the build, rather than making
// FindViewKind return the wrong row.
static_assert(EachKindInPlace(), "the view kinds' rows are in the order of their kinds");
}  // namespace

ColumnScales TwoColumnScales(const ViewKind& v) {
  // The left column always holds the recorded ground channels, with the 0.5 mm/s floor.
  const double left =
      CommonScale(VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  const double right =
      CommonScale(VelocityCount(v.floor), {&(Etat.*v.derived[0]), &(Etat.*v.derived[1]), &(Etat.*v.derived[2])});
  if (!v.sharedScale) return {left, right};
  // For example, left 120 and right 80 give 120 on both sides for a kind that shares its scale; a
  // kind that does not share it keeps 120 and 80.
  const double shared = std::max(left, right);
  return {shared, shared};
}

std::span<const ViewKind> ViewKinds() { return kKinds; }

const ViewKind* FindViewKind(int32_t kind) {
  // The range is checked before indexing, so 0, 10 or a negative kind gives nullptr.
  if (kind < VueSignalBrut || kind > VueConformite) return nullptr;
  return &kKinds[kind - VueSignalBrut];
}

const ViewKind* FindViewKind(std::string_view name) {
  // This is an exact, case-sensitive match on the row's name, and the first row found wins.
  for (const ViewKind& v : kKinds)
    if (name == v.name) return &v;
  return nullptr;
}

CommandResult RunViewCommand(TextesPanneau& panneau, int32_t kind, const std::string& low, const std::string& high) {
  const ViewKind* v = FindViewKind(kind);
  if (!v) return {};
  // Only the filter takes the band, so the other commands leave EdtFinf and EdtFsup as they were.
  if (v->takesBand) {
    panneau.EdtFinf = low;
    panneau.EdtFsup = high;
  }
  // The command's result is passed on unchanged, ready for ViewToDraw.
  return v->command(panneau);
}

const ViewKind* ViewToDraw(const CommandResult& r) {
  const ViewKind* v = FindViewKind(r.view);
  // An unknown kind, a record that is not loaded, or a kind not yet computed for this record gives
  // nullptr, so stale arrays are never drawn.
  if (!v || !Etat.SignalCharge || !(Etat.*v->computed)) return nullptr;
  // A plain draw accepts any computed kind, but a redraw accepts only rows with redrawn set, so
  // kind 2 is never redrawn.
  return !r.redraw || v->redrawn ? v : nullptr;
}

// This gives the same answer as ViewToDraw, including its Etat checks.
bool ShouldDraw(const CommandResult& r) { return ViewToDraw(r) != nullptr; }

}  // namespace gvx
