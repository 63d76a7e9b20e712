/*
 * Checks the spectrum file that SauvegardeDFT writes from the four DFT arrays: a header, then one
 * CR LF line for each bin from about 1 Hz to about 200 Hz. Each line holds the frequency and the
 * four channel values with two decimals. Inside the peak search, a channel's value is divided by
 * its peak modulus rounded, with a rounded peak of 0 taken as 1. Failure cases check that an
 * earlier file survives and that no other file is left behind.
 */
#include "AnalysesFixture.h"
#include "analyses/SauvegardeDFT.h"
#include "common/Errors.h"

namespace gvx::testing {
namespace {

const char* const kEntete =
    "Frecuency ; Acoustic Channel ; Radial Channel ; Vertical Channel ; Transverse Channel";

class SpectrumFile : public AnalysesTest {
 protected:
  TempFolder dossier;
  std::string base = dossier / "tir12";
  void Prepare(int32_t fs, int32_t n) {
    RecordShape r;
    r.fs = fs;
    r.n = n;
    FillState(r, base);
  }
  std::vector<std::string> Ecrit() {
    SauvegardeDFT();
    return CrlfLines(ReadFile(base + "FFT.csv"));
  }
};

TEST_F(SpectrumFile, QuarterHertzSteps) {
  Prepare(1024, 4096);
  Etat.DFTRadiale[40] = {300, 400};   // 10 Hz, modulus 500: the radial peak
  Etat.DFTRadiale[41] = {-100, 0};
  Etat.DFTVerticale[100] = {1.4, 0};  // peak rounds to 1: written unscaled
  Etat.DFTTransverse[4] = {0.4, 0};   // peak rounds to 0, taken as 1
  Etat.DFTTransverse[3] = {99, 0};    // below 1 Hz: neither written nor a peak
  const auto l = Ecrit();
  // At a 0.25 Hz step, bins 4 to 800 cover 1 to 200 Hz, which makes 797 data lines.
  ASSERT_EQ(l.size(), 1u + 797u);
  EXPECT_EQ(l[0], kEntete);
  EXPECT_EQ(l[1], "1.00;0.00;0.00;0.00;0.40");  // bin 4
  // Bin 40 has modulus 500, which is the radial peak, so it is written as 1.00; bin 41 has modulus
  // 100, so it is written as 0.20.
  EXPECT_EQ(l[37], "10.00;0.00;1.00;0.00;0.00");
  EXPECT_EQ(l[38], "10.25;0.00;0.20;0.00;0.00");
  EXPECT_EQ(l[97], "25.00;0.00;0.00;1.40;0.00");
  EXPECT_EQ(l[797], "200.00;0.00;0.00;0.00;0.00");  // bin 800
}

TEST_F(SpectrumFile, TwoThousandSamplesPerSecond) {
  Prepare(2000, 4096);  // pas = 2000 / 4096: a = 2, b = 410
  const auto l = Ecrit();
  ASSERT_EQ(l.size(), 1u + 409u);
  EXPECT_EQ(l[1].substr(0, 5), "0.98;");
  EXPECT_EQ(l[204].substr(0, 7), "100.10;");  // 100.09765625 Hz: four significant digits
  EXPECT_EQ(l[409].substr(0, 7), "200.20;");
}

TEST_F(SpectrumFile, ValuesOutsideThePeakSearchKeepSixDigits) {
  Prepare(2000, 4096);
  Etat.DFTAcoustique[2] = {123456.78, 0};  // 0.98 Hz: written, but below the peak search
  Etat.DFTRadiale[2] = {1234.5678, 0};
  const auto l = Ecrit();
  // 123456.78 is written as 123457.00 (six significant digits, then two decimals), and 1234.5678
  // as 1234.57, both unscaled.
  EXPECT_EQ(l[1], "0.98;123457.00;1234.57;0.00;0.00");
}

TEST_F(SpectrumFile, CommaSeparator) {
  SetDecimalSeparator(',');
  Prepare(1024, 4096);
  Etat.DFTRadiale[40] = {2, 0};
  Etat.DFTRadiale[44] = {1, 0};
  const auto l = Ecrit();
  // The comma replaces the point in every number while ';' still separates the fields; 1/2 gives
  // 0,50.
  EXPECT_EQ(l[37], "10,00;0,00;1,00;0,00;0,00");
  EXPECT_EQ(l[41], "11,00;0,00;0,50;0,00;0,00");
}

TEST_F(SpectrumFile, IntoAnOutputFolder) {
  Prepare(1024, 4096);
  TempFolder sortie;
  SetOutputFolder(sortie.chemin().string());
  SauvegardeDFT();
  EXPECT_EQ(FolderEntries(sortie.chemin()), std::vector<std::string>{"tir12FFT.csv"});
  EXPECT_TRUE(FolderEntries(dossier.chemin()).empty());
}

TEST_F(SpectrumFile, FailedWriteKeepsTheEarlierFile) {
  Prepare(1024, 4096);
  WriteFile(base + "FFT.csv", "earlier\r\n");
  {
    // The 1000-byte limit makes the write fail partway through; after the throw the earlier file
    // is unchanged and no other file is left.
    FileSizeLimit limite(1000);
    EXPECT_THROW(SauvegardeDFT(), FileError);
  }
  EXPECT_EQ(ReadFile(base + "FFT.csv"), "earlier\r\n");
  EXPECT_EQ(FolderEntries(dossier.chemin()), std::vector<std::string>{"tir12FFT.csv"});
}

TEST_F(SpectrumFile, UncreatableFileNamesIt) {
  WriteFile(dossier / "plain", "x");
  Prepare(1024, 4096);
  Etat.NomEnregistrement = dossier / "plain/tir12";  // parent is a regular file
  try {
    SauvegardeDFT();
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("plain/tir12FFT.csv"), std::string::npos) << e.what();
  }
  // Nothing is created inside the folder when the parent path is a regular file.
  EXPECT_EQ(FolderEntries(dossier.chemin()), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace gvx::testing
