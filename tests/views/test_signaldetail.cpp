// The signal detail memo filled by a click on the raw-signal view.
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "views/SignalDetail.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {
class Detail : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Etat.TypeAffichage = VueSignalBrut;
  }
  using Lines = std::vector<std::string>;
};
}  // namespace

TEST_F(Detail, FiveLinesAtTheSampleUnderThePointer) {
  Etat.VoieAcoustique[2048] = 200;
  Etat.VoieRadiale[2048] = -120;
  Etat.VoieTransverse[2048] = 40;
  Etat.VoieVerticale[2048] = 1;
  PaintBoxSignalMouseDown(p, 376, 300, 732);  // t = 4 * 346 / 692 = 2.0
  EXPECT_EQ(p.MemoDetailDonnees, (Lines{"Time : 2.000", "Pacc : 200 Pa", "Vrad : -3.0 mm/s", "Vtrans : 1.0 mm/s",
                                        "Vvert : 0.0 mm/s"}));
  Etat.CoefAcoustique = 71;
  PaintBoxSignalMouseDown(p, 376, 0, 732);
  EXPECT_EQ(p.MemoDetailDonnees.at(1), "Pacc : 142 mbar");

  // Click at the left end of the traces with the window starting at 0.5 s: sample 512.
  Etat.VoieRadiale[512] = 1000;
  p.EdtTmin = "0.5";
  PaintBoxSignalMouseDown(p, 30, 0, 732);
  EXPECT_EQ(p.MemoDetailDonnees.at(0), "Time : 0.500");
  EXPECT_EQ(p.MemoDetailDonnees.at(2), "Vrad : 25.4 mm/s");
}

// Equipment 106 records accelerations in mg: its ground lines say mg, with
// the mg value, never that value times 0.254 under mm/s.
TEST_F(Detail, AccelerometerLinesInMilliG) {
  Etat.VoieAcoustique[2048] = 200;
  Etat.VoieRadiale[2048] = 231;
  Etat.VoieTransverse[2048] = -139;
  Etat.VoieVerticale[2048] = 236;
  Etat.NumeroAppareil = 106;
  Etat.CoefVitesse = 1.0;
  PaintBoxSignalMouseDown(p, 376, 0, 732);
  EXPECT_EQ(p.MemoDetailDonnees, (Lines{"Time : 2.000", "Pacc : 200 Pa", "Arad : 231.0 mg", "Atrans : -139.0 mg",
                                        "Avert : 236.0 mg"}));
}

TEST_F(Detail, PointerOutsideTheArrays) {
  const struct {
    int32_t x;
    std::string tmax;
    std::string time;
  } cases[] = {
      {0, "4.000", "Time : -0.173"},    // left of the traces, before sample 0
      {722, "32.000", "Time : 32.000"},  // sample 32768: one past the last
      {5000, "32.000", "Time : 229.830"},
      {376, "1e300", "Time : 5.0000E+299"},
  };
  for (const auto& c : cases) {
    p.EdtTmax = c.tmax;
    PaintBoxSignalMouseDown(p, c.x, 0, 732);
    EXPECT_EQ(p.MemoDetailDonnees, (Lines{c.time})) << c.x;
  }
  // The last sample of the arrays still reads.
  p.EdtTmax = "32.000";
  PaintBoxSignalMouseDown(p, 721, 0, 732);
  EXPECT_EQ(p.MemoDetailDonnees.size(), 5u);
}

TEST_F(Detail, BadBoxesAndOtherViews) {
  p.MemoDetailDonnees = {"old"};
  p.EdtTmax = "four";
  EXPECT_THROW(PaintBoxSignalMouseDown(p, 376, 0, 732), ConversionError);
  EXPECT_TRUE(p.MemoDetailDonnees.empty());

  p.MemoDetailDonnees = {"old"};
  for (int32_t kind : {0, 2, 3, 8}) {
    Etat.TypeAffichage = kind;
    PaintBoxSignalMouseDown(p, 376, 0, 732);
    EXPECT_EQ(p.MemoDetailDonnees, (Lines{"old"}));
  }

  // A paint box too narrow to hold a trace: nothing to point at.
  Etat.TypeAffichage = VueSignalBrut;
  p.EdtTmax = "4.000";
  PaintBoxSignalMouseDown(p, 30, 0, 40);
  EXPECT_TRUE(p.MemoDetailDonnees.empty());
}
