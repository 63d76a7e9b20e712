// One page per view kind, nothing for the others; views not computed and bad
// time boxes stop the report without a page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "analyses/Commands.h"
#include "common/Errors.h"
#include "dsp/CalculDFT.h"
#include "print/PrintView.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

class PrintedView : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Etat.FFTCalculee = Etat.PonderationCalculee = Etat.AccelerationCalculee = Etat.DeplacementCalcule =
        Etat.SimulationCalculee = Etat.CourbeVFCalculee = Etat.FiltreCalcule = true;
  }
};

}  // namespace

TEST_F(PrintedView, OnePortraitPagePerKindAndNoneOutsideOneToEight) {
  for (int32_t kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    job = RecordingJob{};
    PrintView(job, p, *FindViewKind(kind));
    EXPECT_TRUE(job.portrait);
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.ended, 1);
    EXPECT_EQ(job.abandoned, 0);
    EXPECT_EQ(job.page.Polylines().at(0).points.front(), (Pt{236, 236}));  // the frame first
  }
  // Any other number has no row, so no report to print.
  for (int32_t kind : {0, 10, -1}) EXPECT_EQ(FindViewKind(kind), nullptr) << kind;
}

TEST_F(PrintedView, ViewsNotComputedPrintNothing) {
  struct Case {
    int32_t kind;
    bool* flag;
  };
  const Case cases[] = {{2, &Etat.CourbeVFCalculee},
                        {3, &Etat.FFTCalculee},
                        {4, &Etat.PonderationCalculee},
                        {5, &Etat.FiltreCalcule},
                        {6, &Etat.AccelerationCalculee},
                        {7, &Etat.DeplacementCalcule},
                        {8, &Etat.SimulationCalculee}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    *c.flag = false;
    job = RecordingJob{};
    try {
      PrintView(job, p, *FindViewKind(c.kind));
      ADD_FAILURE() << "printed";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("have not been computed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(job.begun, 0);
    *c.flag = true;
  }
  Etat.SignalCharge = false;
  job = RecordingJob{};
  EXPECT_THROW(
      {
        try {
          PrintView(job, p, *FindViewKind(1));
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "Sismic Signal not loaded");
          throw;
        }
      },
      Error);
  EXPECT_EQ(job.begun, 0);
}

TEST_F(PrintedView, TimeBoxThatIsNotANumberAbandonsTheJob) {
  for (int32_t kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    job = RecordingJob{};
    p.EdtTmax = "4 s";
    EXPECT_THROW(PrintView(job, p, *FindViewKind(kind)), ConversionError);
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.abandoned, 1);
    EXPECT_EQ(job.ended, 0);
  }
}

TEST_F(PrintedView, RecordWithoutSamplesAbandonsTheJob) {
  Etat.NombreEchantillons = 0;
  EXPECT_THROW(PrintView(job, p, *FindViewKind(1)), Error);
  EXPECT_EQ(job.abandoned, 1);
  EXPECT_EQ(job.ended, 0);
}

// "Setting Zero" keeps the view kind, and the velocity-frequency and filter
// commands are guarded by no flag it clears: their points and signals of the
// record before zeroing must not be printed beside its corrected traces.
// Run again, the command makes them printable.
TEST_F(PrintedView, SettingZeroLeavesNoPointsOrFilteredSignalsOfTheRecordBefore) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "gvx-zero-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  Etat.CheminEnregistrement = (dir / "tir.gvx").string();
  Etat.NomEnregistrement = (dir / "tir").string();
  Etat.CourbeVFCalculee = Etat.FiltreCalcule = false;
  // A burst on an offset of 400 counts, which "Setting Zero" removes.
  for (size_t i = 0; i < 4096; ++i)
    Etat.VoieRadiale[i] = 400 + static_cast<int32_t>(std::lround(300 * std::sin(0.05 * static_cast<double>(i))));
  AlloueTableauxTravail();
  const struct {
    int32_t kind;
    CommandResult (*command)(TextesPanneau&);
  } cases[] = {{VueVitesseFrequence, CourbeVitesseFrequenceMenuClick}, {VueFiltree, FiltreClick}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    c.command(p);
    ASSERT_EQ(Etat.TypeAffichage, c.kind);
    job = RecordingJob{};
    PrintView(job, p, *FindViewKind(c.kind));
    Recalagezero1Click(p);
    EXPECT_EQ(Etat.TypeAffichage, c.kind);
    job = RecordingJob{};
    try {
      PrintView(job, p, *FindViewKind(c.kind));
      ADD_FAILURE() << "printed what was computed before Setting Zero";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("for the record as it stands"), std::string::npos) << e.what();
    }
    EXPECT_EQ(job.begun, 0);
    c.command(p);
    job = RecordingJob{};
    PrintView(job, p, *FindViewKind(c.kind));
    EXPECT_EQ(job.ended, 1);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
