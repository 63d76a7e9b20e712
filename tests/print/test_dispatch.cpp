// One page per view kind, nothing for the others; views not computed and bad
// time boxes stop the report without a page.
#include <gtest/gtest.h>

#include <string>

#include "common/Errors.h"
#include "print/ImprimeVue.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

class Vue : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Etat.FFTCalculee = Etat.PonderationCalculee = Etat.AccelerationCalculee = Etat.DeplacementCalcule =
        Etat.SimulationCalculee = true;
  }
};

}  // namespace

TEST_F(Vue, OnePortraitPagePerKindAndNoneOutsideOneToEight) {
  for (int32_t kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    job = RecordingJob{};
    EXPECT_TRUE(ImprimeVue(job, p, kind));
    EXPECT_TRUE(job.portrait);
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.ended, 1);
    EXPECT_EQ(job.abandoned, 0);
    EXPECT_EQ(job.page.Polylines().at(0).points.front(), (Pt{236, 236}));  // the frame first
  }
  for (int32_t kind : {0, 9, -1}) {
    job = RecordingJob{};
    EXPECT_FALSE(ImprimeVue(job, p, kind));
    EXPECT_EQ(job.begun, 0);
  }
}

TEST_F(Vue, ViewsNotComputedPrintNothing) {
  struct Cas {
    int32_t kind;
    bool* drapeau;
  };
  const Cas cas[] = {{3, &Etat.FFTCalculee},
                     {4, &Etat.PonderationCalculee},
                     {6, &Etat.AccelerationCalculee},
                     {7, &Etat.DeplacementCalcule},
                     {8, &Etat.SimulationCalculee}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.kind);
    *c.drapeau = false;
    job = RecordingJob{};
    try {
      ImprimeVue(job, p, c.kind);
      ADD_FAILURE() << "printed";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("have not been computed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(job.begun, 0);
    *c.drapeau = true;
  }
  Etat.SignalCharge = false;
  job = RecordingJob{};
  EXPECT_THROW(
      {
        try {
          ImprimeVue(job, p, 1);
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "Sismic Signal not loaded");
          throw;
        }
      },
      Error);
  EXPECT_EQ(job.begun, 0);
}

TEST_F(Vue, TimeBoxThatIsNotANumberAbandonsTheJob) {
  for (int32_t kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    job = RecordingJob{};
    p.EdtTmax = "4 s";
    EXPECT_THROW(ImprimeVue(job, p, kind), ConversionError);
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.abandoned, 1);
    EXPECT_EQ(job.ended, 0);
  }
}

TEST_F(Vue, RecordWithoutSamplesAbandonsTheJob) {
  Etat.NombreEchantillons = 0;
  EXPECT_THROW(ImprimeVue(job, p, 1), Error);
  EXPECT_EQ(job.abandoned, 1);
  EXPECT_EQ(job.ended, 0);
}
