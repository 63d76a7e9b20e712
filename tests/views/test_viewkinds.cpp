// The table of view kinds: which results are drawn, and what a load or
// "Setting Zero" leaves drawable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "analyses/Commands.h"
#include "dsp/CalculDFT.h"
#include "views/ViewKinds.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {
class Kinds : public ViewTest {};

CommandResult Asked(int32_t kind, bool redraw) {
  CommandResult r;
  r.view = kind;
  r.redraw = redraw;
  return r;
}
}  // namespace

// Every kind is drawn once its arrays are computed, and on a redraw too but
// for the velocity-frequency chart, which "Redraw Analysis" never draws.
TEST_F(Kinds, DrawnOnlyWhenComputed) {
  ASSERT_EQ(ViewKinds().size(), 9u);
  for (const ViewKind& v : ViewKinds()) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(FindViewKind(v.kind), &v);
    EXPECT_EQ(FindViewKind(v.name), &v);
    for (bool computed : {false, true}) {
      Etat.SignalCharge = true;
      Etat.*v.computed = computed;
      EXPECT_EQ(ShouldDraw(Asked(v.kind, false)), computed);
      EXPECT_EQ(ViewToDraw(Asked(v.kind, false)), computed ? &v : nullptr);  // the row itself
      EXPECT_EQ(ShouldDraw(Asked(v.kind, true)), computed && v.kind != VueVitesseFrequence);
    }
    // Without a record nothing is drawn, whatever a flag says (the raw
    // view's flag is the load itself).
    if (v.kind == VueSignalBrut) continue;
    Etat.SignalCharge = false;
    Etat.*v.computed = true;
    EXPECT_FALSE(ShouldDraw(Asked(v.kind, false)));
  }
  Etat.SignalCharge = true;
  for (int32_t kind : {0, 10, -1}) {
    EXPECT_FALSE(ShouldDraw(Asked(kind, false))) << kind;
    EXPECT_EQ(FindViewKind(kind), nullptr) << kind;
  }
}

// A load and "Setting Zero" clear every derived kind's flag: no view of the
// record before survives them.
TEST_F(Kinds, ALoadClearsEveryComputedFlag) {
  for (const ViewKind& v : ViewKinds()) Etat.*v.computed = true;
  EffaceCalculs();
  for (const ViewKind& v : ViewKinds())
    EXPECT_EQ(Etat.*v.computed, v.kind == VueSignalBrut) << v.name;
}

// "Redraw Analysis" after "Setting Zero" in view 5 drew the filtered traces of
// the record before zeroing. It now draws nothing of them (the raw view that
// "Setting Zero" drew stays) until the command runs again; so for every
// redrawn kind.
TEST_F(Kinds, RedrawAfterSettingZeroShowsNothingOfTheRecordBefore) {
  namespace fs = std::filesystem;
  std::string modele = (fs::temp_directory_path() / "gvx-kinds-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modele.data()), nullptr);
  const fs::path dossier = modele;
  Etat.CheminEnregistrement = (dossier / "tir.gvx").string();
  Etat.NomEnregistrement = (dossier / "tir").string();
  for (size_t i = 0; i < 4096; ++i)
    Etat.VoieRadiale[i] = 400 + static_cast<int32_t>(std::lround(300 * std::sin(0.05 * static_cast<double>(i))));
  AlloueTableauxTravail();
  for (int32_t kind : {VueSpectres, VuePonderee, VueFiltree, VueAcceleration, VueDeplacement}) {
    SCOPED_TRACE(kind);
    const CommandResult calcul = RunViewCommand(p, kind, "1", "30");
    EXPECT_EQ(calcul.view, kind);
    EXPECT_TRUE(ShouldDraw(calcul));
    EXPECT_TRUE(ShouldDraw(BtnRedessineClick(p)));
    const CommandResult zero = Recalagezero1Click(p);
    EXPECT_EQ(zero.view, VueSignalBrut);
    EXPECT_TRUE(ShouldDraw(zero));
    ASSERT_EQ(Etat.TypeAffichage, kind);
    EXPECT_FALSE(ShouldDraw(BtnRedessineClick(p)));
    RunViewCommand(p, kind, "1", "30");
    EXPECT_TRUE(ShouldDraw(BtnRedessineClick(p)));
  }
  std::error_code ec;
  fs::remove_all(dossier, ec);
}
