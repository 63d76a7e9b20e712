#include "AnalysesFixture.h"
#include "analyses/Peaks.h"
#include "analyses/SignalExport.h"
#include "common/Errors.h"

namespace gvx::testing {
namespace {

class DerivedRecord : public AnalysesTest {
 protected:
  TempFolder dossier;
  // Declared after dossier so the folder exists before this initialiser uses it; it has no
  // extension, and each export appends the label and ".gvx".
  std::string base = dossier / "tir12";
  // Value-initialised, so every sample past r.n is zero.
  TableauSignalsismique v1{}, v2{}, v3{}, v4{};

  void Prepare(const RecordShape& r) {
    FillState(r, base);
    // v1 cycles through -3..3, v2 spans -500..500, v3 alternates 0 and 1 except for -123456789 at
    // index 2000, and v4 counts down from INT32_MAX, so the widest numbers are written.
    for (int32_t i = 0; i < r.n; ++i) {
      v1[i] = i % 7 - 3;
      v2[i] = (i * 37) % 1001 - 500;
      v3[i] = i == 2000 ? -123456789 : i % 2;
      v4[i] = 2147483647 - i;
    }
  }
};

TEST_F(DerivedRecord, ExactLayout) {
  RecordShape r;
  Prepare(r);
  SauvegardeSignal("pondere", v1, v2, v3, v4);
  const std::string chemin = base + "pondere.gvx";
  const auto l = CrlfLines(ReadFile(chemin));
  // The default record has 4096 samples: 7 header lines, 4096 sample lines and 40 padding lines.
  ASSERT_EQ(l.size(), 7u + 4096u + 40u);
  EXPECT_EQ(l[0], "\"uc\",\"\"");
  EXPECT_EQ(l[1], "\"\",\"" + chemin + "\",\"\"");
  EXPECT_EQ(l[2], "12,3,18,10,30,7,5");
  EXPECT_EQ(l[3], "0,0,1024,4096");
  EXPECT_EQ(l[4], std::to_string(ValeurMax(v1)) + "," + std::to_string(ValeurMax(v2)) + ",123456789," +
                      std::to_string(ValeurMax(v4)));
  EXPECT_EQ(l[5], std::to_string(FrequenceduMax(v1)) + "," + std::to_string(FrequenceduMax(v2)) + "," +
                      std::to_string(FrequenceduMax(v3)) + "," + std::to_string(FrequenceduMax(v4)));
  EXPECT_EQ(l[6], "0.0625");
  EXPECT_EQ(l[7], "-3,-500,0,2147483647");
  // Index 2000: 2000 % 7 - 3 = 2, 74000 % 1001 - 500 = 427, and 2147483647 - 2000 = 2147481647.
  EXPECT_EQ(l[7 + 2000], "2,427,-123456789,2147481647");
  EXPECT_EQ(l[7 + 4095], std::to_string(4095 % 7 - 3) + "," + std::to_string((4095 * 37) % 1001 - 500) + ",1," +
                             std::to_string(2147483647 - 4095));
  for (size_t i = 7 + 4096; i < l.size(); ++i) EXPECT_EQ(l[i], "0,0,0,0");
  // The state is left as it was.
  EXPECT_EQ(Etat.LigneEnTete, "12,3,18,10,30,7,5");
  EXPECT_EQ(Etat.Sensibilite, "0.0625");
}

TEST_F(DerivedRecord, ReadsBackIntoTheSameChannels) {
  RecordShape r;
  r.n = 5000;
  r.fs = 2048;
  Prepare(r);
  SauvegardeSignal("filtre130Hz", v1, v2, v3, v4);
  ReinitialiseEtat();
  Etat.CheminEnregistrement = base + "filtre130Hz.gvx";
  LectureFichierSismique();
  EXPECT_EQ(Etat.NombreEchantillons, 5000);
  EXPECT_EQ(Etat.FrequenceEchantillonnage, 2048);
  // A 5000-sample record reads back with an FFT size of 8192.
  EXPECT_EQ(Etat.TailleFFT, 8192);
  EXPECT_EQ(Etat.NumeroAppareil, 5);
  EXPECT_EQ(Etat.CoefVitesse, 0.0625);
  EXPECT_EQ(Etat.NomEnregistrement, base + "filtre130Hz");
  // Indices past 5000 up to the table's end must read back as zero.
  for (int32_t i = 0; i < TailleMaxSignal; ++i) {
    const bool dans = i < 5000;
    ASSERT_EQ(Etat.VoieAcoustique[i], dans ? v1[i] : 0) << i;
    ASSERT_EQ(Etat.VoieRadiale[i], dans ? v2[i] : 0) << i;
    ASSERT_EQ(Etat.VoieVerticale[i], dans ? v3[i] : 0) << i;
    ASSERT_EQ(Etat.VoieTransverse[i], dans ? v4[i] : 0) << i;
  }
}

// Equipment 106 (CoefVitesse 1.0): each file carries the record's own line 3
// with one "0" appended, however many exports came before.
TEST_F(DerivedRecord, UnitVelocityFactorAppendsOneZeroPerFile) {
  RecordShape r;
  r.appareil = 106;
  Prepare(r);
  ASSERT_EQ(Etat.CoefVitesse, 1.0);
  SauvegardeSignal("pondere", v1, v2, v3, v4);
  SauvegardeSignal("deplacement", v1, v2, v3, v4);
  SauvegardeSignal("deplacement", v1, v2, v3, v4);
  for (const char* label : {"pondere", "deplacement"}) {
    const auto l = CrlfLines(ReadFile(base + label + ".gvx"));
    EXPECT_EQ(l[2], "12,3,18,10,30,7,1060") << label;
    EXPECT_EQ(l[6], "0.0393") << label;
  }
  // Only the file gets the appended digit; the state's header line still ends in 106.
  EXPECT_EQ(Etat.LigneEnTete, "12,3,18,10,30,7,106");
  // The derived file is no longer an equipment-106 record: it reads with 0.0393.
  ReinitialiseEtat();
  Etat.CheminEnregistrement = base + "pondere.gvx";
  LectureFichierSismique();
  EXPECT_EQ(Etat.NumeroAppareil, 1060);
  EXPECT_EQ(Etat.CoefVitesse, 0.0393);
}

TEST_F(DerivedRecord, ShortRecordHasNoPeaks) {
  RecordShape r;
  r.n = 3;
  Prepare(r);
  SauvegardeSignal("simule", v1, v2, v3, v4);
  const auto l = CrlfLines(ReadFile(base + "simule.gvx"));
  ASSERT_EQ(l.size(), 7u + 3u + 40u);
  EXPECT_EQ(l[4], "0,0,0,0");
  EXPECT_EQ(l[5], "0,0,0,0");
  // The third sample, i = 2: 2 % 7 - 3 = -1, 74 % 1001 - 500 = -426, 2 % 2 = 0, and INT32_MAX - 2.
  EXPECT_EQ(l[9], "-1,-426,0,2147483645");
}

TEST_F(DerivedRecord, FailedWriteKeepsTheEarlierFile) {
  RecordShape r;
  Prepare(r);
  WriteFile(base + "pondere.gvx", "earlier");
  {
    // The size limit only holds inside this block; the export is larger than 50000 bytes and
    // throws FileError.
    FileSizeLimit limite(50000);
    EXPECT_THROW(SauvegardeSignal("pondere", v1, v2, v3, v4), FileError);
  }
  EXPECT_EQ(ReadFile(base + "pondere.gvx"), "earlier");
  // A single entry shows that the failed write left no other file behind.
  EXPECT_EQ(FolderEntries(dossier.chemin()), std::vector<std::string>{"tir12pondere.gvx"});
}

TEST_F(DerivedRecord, OutputFolderTakesTheRecordsFileName) {
  RecordShape r;
  Prepare(r);
  TempFolder sortie;
  SetOutputFolder(sortie.chemin().string() + "/");
  SauvegardeSignal("acceleration", v1, v2, v3, v4);
  const std::string chemin = (sortie.chemin() / "tir12acceleration.gvx").string();
  EXPECT_EQ(CrlfLines(ReadFile(chemin))[1], "\"\",\"" + chemin + "\",\"\"");
  EXPECT_TRUE(FolderEntries(dossier.chemin()).empty());
}

// Line 2 holds the path between double quotes: a name with a line end or a
// quote must neither split it nor shift the header lines after it. Every
// derived file of such a record reads back whole, in both readers.
TEST_F(AnalysesTest, DerivedFilesOfOddNamesReadBack) {
  struct Cas {
    std::string nom, ligne2;  // the record's name, and that name as line 2 shows it
  };
  for (const Cas& c : {Cas{"ti\nr12", "ti_r12"}, Cas{"tir \"12\"", "tir _12_"},
                       Cas{"a\r\tb\x7F\xC2\x85" "c\xC3\xA9", "a__b__c\xC3\xA9"}}) {
    SCOPED_TRACE(c.ligne2);
    TempFolder dossier;
    RecordShape r;
    r.n = 3000;
    r.voie = [](int ch, int32_t i) { return ch == 0 ? i % 9 : static_cast<int32_t>((i * (7 + ch)) % 401) - 200; };
    // The record is written under a plain name and then renamed, so only the commands see the odd
    // name.
    WriteRecord(dossier / "plain.gvx", r);
    const std::string chemin = dossier / (c.nom + ".gvx");
    fs::rename(dossier / "plain.gvx", chemin);
    WriteFile(dossier / "seq.txt", "h\n1;0\n2;40\n");
    FakeWindow w;
    Squencedetir1Click(dossier / "seq.txt");
    w(ChargeEnregistrement(chemin));
    ASSERT_TRUE(Etat.SignalCharge);
    for (auto commande : {PonderationClick, FiltreClick, DeplacementClick, AccelerationClick, SimulationdusignalClick})
      w(commande(w.panneau));
    EXPECT_EQ(w.messages, std::vector<std::string>{});
    for (const char* label : {"pondere", "filtre130Hz", "deplacement", "acceleration", "simule"}) {
      SCOPED_TRACE(label);
      const std::string derive = dossier / (c.nom + label + ".gvx");
      const auto lignes = CrlfLines(ReadFile(derive));
      ASSERT_EQ(lignes.size(), 7u + 3000u + 40u);
      const std::string montre = (dossier.chemin() / (c.ligne2 + label + ".gvx")).string();
      EXPECT_EQ(lignes[1], "\"\",\"" + montre + "\",\"\"");

      ReinitialiseEtat();
      Etat.CheminEnregistrement = derive;
      LectureFichierSismique();
      EXPECT_EQ(Etat.DefautsEnTete, "");
      EXPECT_EQ(Etat.NombreEchantillons, 3000);
      EXPECT_EQ(Etat.FrequenceEchantillonnage, 1024);
      EXPECT_EQ(Etat.NumeroEnregistrement, 7);
      EXPECT_EQ(Etat.NumeroAppareil, 5);
      EXPECT_EQ(Etat.CoefVitesse, 0.0625);
      EnTeteEnregistrement tete;
      // The second reader fills a separate header struct; it must agree with the state reader on
      // the date, equipment and factor.
      LectureFichierSismique(derive, tete);
      EXPECT_EQ(tete.DateTexte, "3/12/2018");
      EXPECT_EQ(tete.NumeroAppareil, 5);
      EXPECT_EQ(tete.CoefVitesse, 0.0625);
    }
  }
}

}  // namespace
}  // namespace gvx::testing
