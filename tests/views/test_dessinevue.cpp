// The view dispatcher used by the windows, the commands and gvx render.
#include <gtest/gtest.h>

#include "views/DessineVue.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {
class Dispatch : public ViewTest {};
}  // namespace

TEST_F(Dispatch, EachKindDrawsItsView) {
  Etat.VoieFiltreeRadiale[1024] = 100;
  Etat.AccelerationRadiale[1024] = 3000;
  Etat.DeplacementRadial[1024] = 500;
  Etat.VoieSimuleeRadiale[1024] = 300;
  const struct {
    int32_t kind;
    const char* text;
  } cases[] = {
      {1, "Acc"},
      {2, "33 mm/s"},
      {3, "75Hz"},
      {4, "Pmax : 120 dBA at T 2.000"},
      {5, "Vmax : 2.5 mm/s at T 1.000"},
      {6, "Amax : 76 mm/s2 at T 1.000"},
      {7, "Dmax : 13 microns at T 1.000"},
      {8, "Vmax : 7.6 mm/s at T 1.000"},
  };
  Etat.VoieAcoustique[2048] = 200;
  Etat.VoiePondereeAcoustique[2048] = 20;
  for (const auto& c : cases) {
    canvas.Clear();
    DessineVue(canvas, p, *FindViewKind(c.kind));
    EXPECT_FALSE(canvas.TextsStartingWith(c.text).empty()) << c.kind;
    EXPECT_EQ(canvas.Rects().at(0).x2, 732) << c.kind;  // cleared first
  }
  // Any other number has no row, so no view to draw.
  for (int32_t kind : {0, 10, -1}) EXPECT_EQ(FindViewKind(kind), nullptr) << kind;
}
