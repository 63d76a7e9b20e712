#include "AnalysesFixture.h"
#include "analyses/Acceleration.h"
#include "analyses/Displacement.h"
#include "common/Round.h"

namespace gvx::testing {
namespace {

class Motion : public AnalysesTest {
 protected:
  void Prepare(int32_t n, int32_t fs = 1024) {
    RecordShape r;
    r.n = n;
    r.fs = fs;
    FillState(r);
  }
  TableauSignalsismique& v = Etat.VoieRadiale;
  TableauSignalsismique& out = Etat.DeplacementRadial;
};

TEST_F(Motion, SingleSample) {
  Prepare(1);
  v[0] = 500;
  out.fill(77);
  CalculDeplacement(v, out);
  EXPECT_EQ(out[0], 0);
  CalculAcceleration(v, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[4095], 0);
  EXPECT_EQ(out[4096], 77);  // past TailleFFT: left alone
}

TEST_F(Motion, AccelerationOfARamp) {
  Prepare(1000);
  for (int i = 0; i < 1000; ++i) v[i] = i - 300;
  out.fill(77);
  CalculAcceleration(v, out);
  EXPECT_EQ(out[0], 0);
  for (int i = 1; i < 1000; ++i) ASSERT_EQ(out[i], 1024) << i;
  for (int i = 1000; i < 4096; ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(Motion, AccelerationSaturatesInsteadOfWrapping) {
  Prepare(4);
  v[0] = INT32_MIN;
  v[1] = INT32_MAX;
  v[2] = 0;
  v[3] = 3000000;  // 3e6 * 1024 > 2^31
  CalculAcceleration(v, out);
  EXPECT_EQ(out[1], INT32_MAX);
  EXPECT_EQ(out[2], INT32_MIN);
  EXPECT_EQ(out[3], INT32_MAX);
}

// A constant velocity c integrates to a ramp, and the drift line with slope
// D[n-1]/n leaves 1000 c i / (Fs n), not zero.
TEST_F(Motion, DisplacementOfAConstant) {
  const int64_t c = 700, fs = 1024, n = 4000;
  Prepare(static_cast<int32_t>(n));
  for (int i = 0; i < n; ++i) v[i] = static_cast<int32_t>(c);
  out.fill(77);
  CalculDeplacement(v, out);
  const int64_t den = fs * n;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t num = 1000 * c * i;
    if (2 * (num % den) == den) continue;  // an exact half: either side is fair
    ASSERT_EQ(out[i], (num + den / 2) / den) << i;
  }
  for (int i = 4000; i < 4096; ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(Motion, DisplacementOfAHalfSine) {
  // Velocity 0,1,2,1,0 at 1 sample/ms (fs 1000 is raised to 1024 by a load,
  // but the routine takes the state as it is).
  Prepare(5, 1000);
  const int32_t vit[5] = {0, 1000, 2000, 1000, 0};
  for (int i = 0; i < 5; ++i) v[i] = vit[i];
  CalculDeplacement(v, out);
  // D = 0, 0.5, 2, 3.5, 4; slope D[4]/5 = 0.8.
  const int32_t attendu[5] = {0, Round(1000 * (0.5 - 0.8)), Round(1000 * (2 - 1.6)), Round(1000 * (3.5 - 2.4)),
                              Round(1000 * (4 - 3.2))};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], attendu[i]) << i;
  EXPECT_EQ(out[4], 800);  // the residue D[n-1]/n stays at the end
}

TEST_F(Motion, DisplacementOfExtremeCountsSaturates) {
  Prepare(32768);
  for (int i = 0; i < 32768; ++i) v[i] = i < 16384 ? INT32_MAX : INT32_MIN;
  CalculDeplacement(v, out);
  EXPECT_EQ(out[16383], INT32_MAX);
  EXPECT_EQ(out[0], 0);
}

TEST_F(Motion, ExportedAccelerationInCentimetresPerSecondSquared) {
  Prepare(4);
  Etat.AccelerationRadiale[0] = 1000;   // 1.5875 -> 2
  Etat.AccelerationRadiale[1] = -1000;
  Etat.AccelerationRadiale[2] = 315;    // 0.50006 -> 1
  Etat.AccelerationRadiale[3] = 314;    // 0.49847 -> 0
  Etat.AccelerationExportRadiale[4] = 9;
  ConvertitAccelerationExport(Etat.AccelerationRadiale, Etat.AccelerationExportRadiale);
  EXPECT_EQ(Etat.AccelerationExportRadiale[0], 2);
  EXPECT_EQ(Etat.AccelerationExportRadiale[1], -2);
  EXPECT_EQ(Etat.AccelerationExportRadiale[2], 1);
  EXPECT_EQ(Etat.AccelerationExportRadiale[3], 0);
  EXPECT_EQ(Etat.AccelerationExportRadiale[4], 9);  // only 0 .. n-1 are written
}

}  // namespace
}  // namespace gvx::testing
