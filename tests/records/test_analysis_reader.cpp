#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"
#include "TempRecords.h"

using namespace gvx;
using gvx::test::DossierTemporaire;
using gvx::test::EnTete;

namespace {

// The load as the analysis window runs it.
void Charge(const std::string& chemin) {
  InitialisationFichier();
  Etat.CheminEnregistrement = chemin;
  LectureFichierSismique();
}

std::vector<std::string> AvecEchantillons(std::vector<std::string> lignes,
                                          const std::vector<std::string>& echantillons) {
  lignes.insert(lignes.end(), echantillons.begin(), echantillons.end());
  return lignes;
}

struct Echantillon {
  int32_t a, r, v, t;
};
Echantillon A(size_t i) {
  return {Etat.VoieAcoustique[i], Etat.VoieRadiale[i], Etat.VoieVerticale[i], Etat.VoieTransverse[i]};
}
bool operator==(const Echantillon& x, const Echantillon& y) {
  return x.a == y.a && x.r == y.r && x.v == y.v && x.t == y.t;
}
std::ostream& operator<<(std::ostream& os, const Echantillon& e) {
  return os << e.a << ',' << e.r << ',' << e.v << ',' << e.t;
}

class LectureAnalyse : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiseEtat();
    SetDecimalSeparator('.');
  }
  DossierTemporaire dossier;
};

}  // namespace

TEST_F(LectureAnalyse, SampleLineRuleMapsColumnsByName) {
  const auto chemin = dossier.Ecrit(
      "a.gvx", AvecEchantillons(EnTete(), {"1,2,3,4", "1,2,3", "1,2,x,4", " -5, 6,7,8", ""}));
  Etat.SignalIncorrect = true;
  Charge(chemin);
  EXPECT_FALSE(Etat.SignalIncorrect);  // the reader clears it at its start
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));  // column 3 is vertical, 4 transverse
  EXPECT_EQ(A(1), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(2), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(3), (Echantillon{-5, 6, 7, 8}));  // the blank opens each field and converts
  EXPECT_EQ(Etat.LigneEnTete, "7,25,18,14,32,12,5");
  EXPECT_EQ(Etat.LigneEchantillonnage, "0,0,1024,4");
  EXPECT_EQ(Etat.NumeroEnregistrement, 12);
  EXPECT_EQ(Etat.NumeroAppareil, 5);
  EXPECT_EQ(Etat.FrequenceEchantillonnage, 1024);
  EXPECT_EQ(Etat.NombreEchantillons, 4);
  EXPECT_EQ(Etat.TailleFFT, 4096);
  EXPECT_EQ(Etat.Sensibilite, "0.0625");
  EXPECT_EQ(Etat.CoefVitesse, 0.0625);
  EXPECT_EQ(Etat.CoefAcoustique, 1.0);
}

TEST_F(LectureAnalyse, HeaderDefaults) {
  const struct {
    const char* identification;
    const char* echantillonnage;
    const char* sensibilite;
    char separateur;
    int32_t enregistrement, appareil, frequence, nombre, tailleFFT;
    const char* sens;
    double coefVitesse, coefAcoustique;
  } cas[] = {
      {"7,25,18,14,32,12,5", "0,0,500,10", "0.0625", '.', 12, 5, 1024, 10, 4096, "0.0625", 0.0625, 1},
      {"7,25,18,14,32,12,5", "a,b,c,d", "0.0625", '.', 12, 5, 1024, 1, 4096, "0.0625", 0.0625, 1},
      {"7,25,18,14,32,12,5", "0,0,2048,x", "0.0625", '.', 12, 5, 1024, 1, 4096, "0.0625", 0.0625, 1},
      {"7,25,18,14,32,12,5", "0,0,4096,4097", "0.0625", '.', 12, 5, 4096, 4097, 8192, "0.0625", 0.0625, 1},
      {"7,25,18,14,32,x,5", "0,0,1024,0", "0.0625", '.', 0, 0, 1024, 0, 4096, "0.0625", 0.0625, 1},
      {"7,25,18,14,32,12,x", "0,0,1024,0", "0.0625", '.', 0, 0, 1024, 0, 4096, "0.0625", 0.0625, 1},
      {"7,25,18,14,32,12,106", "0,0,1024,0", "0.0625", '.', 12, 106, 1024, 0, 4096, "0.0625", 1.0, 1},
      {"7,25,18,14,32,12,120", "0,0,1024,0", "0.0625", '.', 12, 120, 1024, 0, 4096, "0.0625", 0.0625, 71},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "   0.1", '.', 12, 5, 1024, 0, 4096, "0.1", 0.1, 1},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0.1", ',', 12, 5, 1024, 0, 4096, "0.1", 0.1, 1},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0.125", ',', 12, 5, 1024, 0, 4096, "0.125", 0.125, 1},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0.0393", ',', 12, 5, 1024, 0, 4096, "0.0393", 0.0393, 1},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0,0625", '.', 12, 5, 1024, 0, 4096, "0", 0.0, 1},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0,0625", ',', 12, 5, 1024, 0, 4096, "0", 0.0, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.identification) + " | " + c.echantillonnage + " | " + c.sensibilite);
    SetDecimalSeparator(c.separateur);
    Charge(dossier.Ecrit("h.gvx", EnTete(c.identification, c.echantillonnage, c.sensibilite)));
    EXPECT_EQ(Etat.NumeroEnregistrement, c.enregistrement);
    EXPECT_EQ(Etat.NumeroAppareil, c.appareil);
    EXPECT_EQ(Etat.FrequenceEchantillonnage, c.frequence);
    EXPECT_EQ(Etat.NombreEchantillons, c.nombre);
    EXPECT_EQ(Etat.TailleFFT, c.tailleFFT);
    EXPECT_EQ(Etat.Sensibilite, c.sens);
    EXPECT_EQ(Etat.CoefVitesse, c.coefVitesse);
    EXPECT_EQ(Etat.CoefAcoustique, c.coefAcoustique);
  }
}

TEST_F(LectureAnalyse, EquipmentZeroDiscardsTheAcousticColumn) {
  Charge(dossier.Ecrit("z.gvx", AvecEchantillons(EnTete("7,25,18,14,32,12,0", "0,0,1024,2"),
                                                 {"9,2,3,4", "-9,5,6,7"})));
  EXPECT_EQ(A(0), (Echantillon{0, 2, 3, 4}));
  EXPECT_EQ(A(1), (Echantillon{0, 5, 6, 7}));
}

TEST_F(LectureAnalyse, ShorterRecordLeavesZerosPastItsEnd) {
  std::vector<std::string> longues, courtes;
  for (int i = 0; i < 20000; ++i) longues.push_back("1,1,1,1");
  for (int i = 0; i < 1000; ++i) courtes.push_back("2,2,2,2");
  Charge(dossier.Ecrit("long.gvx", AvecEchantillons(EnTete("7,25,18,14,32,1,5", "0,0,1024,20000"), longues)));
  EXPECT_EQ(Etat.TailleFFT, 32768);
  EXPECT_EQ(A(19999), (Echantillon{1, 1, 1, 1}));
  Charge(dossier.Ecrit("court.gvx", AvecEchantillons(EnTete("7,25,18,14,32,2,5", "0,0,1024,1000"), courtes)));
  EXPECT_EQ(A(999), (Echantillon{2, 2, 2, 2}));
  for (size_t i = 1000; i < TailleMaxSignal; ++i) ASSERT_EQ(A(i), (Echantillon{0, 0, 0, 0})) << i;
}

TEST_F(LectureAnalyse, ZeroSamplesZeroFillsTheTransformLength) {
  // The channels are not cleared by the reader itself: it zeroes 0 .. TailleFFT-1.
  Etat.VoieRadiale.fill(7);
  Etat.CheminEnregistrement = dossier.Ecrit("n0.gvx", AvecEchantillons(EnTete("7,25,18,14,32,1,5", "0,0,1024,0"),
                                                                         {"1,2,3,4"}));
  LectureFichierSismique();
  EXPECT_EQ(Etat.NombreEchantillons, 0);
  EXPECT_EQ(Etat.VoieRadiale[0], 0);
  EXPECT_EQ(Etat.VoieRadiale[4095], 0);
  EXPECT_EQ(Etat.VoieRadiale[4096], 7);
}

TEST_F(LectureAnalyse, SampleCountOutOfRangeIsRefusedAndChannelsStayCleared) {
  for (const char* nombre : {"32769", "-1", "2147483647"}) {
    SCOPED_TRACE(nombre);
    Etat.VoieRadiale.fill(3);
    InitialisationFichier();
    Etat.CheminEnregistrement = dossier.Ecrit(
        "big.gvx", AvecEchantillons(EnTete("7,25,18,14,32,1,5", std::string("0,0,1024,") + nombre), {"1,2,3,4"}));
    try {
      LectureFichierSismique();
      ADD_FAILURE() << "accepted";
    } catch (const FileError&) {
      ADD_FAILURE() << "not a file error";
    } catch (const Error& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("big.gvx"), std::string::npos) << m;
      EXPECT_NE(m.find(nombre), std::string::npos) << m;
    }
    EXPECT_EQ(Etat.NombreEchantillons, 0);
    EXPECT_EQ(Etat.VoieRadiale[0], 0);
    EXPECT_EQ(Etat.VoieRadiale[32767], 0);
  }
  // 32768 itself is accepted.
  Charge(dossier.Ecrit("full.gvx", EnTete("7,25,18,14,32,1,5", "0,0,1024,32768")));
  EXPECT_EQ(Etat.NombreEchantillons, 32768);
}

TEST_F(LectureAnalyse, NameEndsBeforeTheExtensionOfTheFileOnly) {
  Charge(dossier.Ecrit("mesures.2018/T12.gvx", EnTete()));
  EXPECT_EQ(Etat.NomEnregistrement, (dossier.chemin() / "mesures.2018" / "T12").string());
  Charge(dossier.Ecrit("mesures.2018/T13", EnTete()));
  EXPECT_EQ(Etat.NomEnregistrement, (dossier.chemin() / "mesures.2018" / "T13").string());
}

TEST_F(LectureAnalyse, LineEndsLfAndCrLfReadAlike) {
  const auto lignes = AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,2048,2", "0.25"), {"1,2,3,4", "5,6,7,8"});
  for (const char* fin : {"\n", "\r\n"}) {
    Charge(dossier.Ecrit("e.gvx", lignes, fin));
    EXPECT_EQ(Etat.LigneEnTete, "7,25,18,14,32,12,5");
    EXPECT_EQ(Etat.FrequenceEchantillonnage, 2048);
    EXPECT_EQ(Etat.Sensibilite, "0.25");
    EXPECT_EQ(A(1), (Echantillon{5, 6, 7, 8}));
  }
  // A last line without its end is still read.
  Charge(dossier.Ecrit("nofinal.gvx", "\"uc\"\n\n7,25,18,14,32,12,5\n0,0,1024,1\n\n\n0.0625\n1,2,3,4"));
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));
}

TEST_F(LectureAnalyse, DamagedFilesGiveTheDefaults) {
  // Truncated in the header: missing lines are empty texts.
  Charge(dossier.Ecrit("trunc.gvx", "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n7,25,18,14,32,12,5\r\n"));
  EXPECT_EQ(Etat.NumeroEnregistrement, 12);
  EXPECT_EQ(Etat.FrequenceEchantillonnage, 1024);
  EXPECT_EQ(Etat.NombreEchantillons, 1);
  EXPECT_EQ(Etat.Sensibilite, "");
  EXPECT_EQ(Etat.CoefVitesse, 0.0625);
  // Fewer sample lines than announced: zeros.
  Etat.VoieRadiale.fill(9);
  Charge(dossier.Ecrit("short.gvx", AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,1024,100"), {"1,2,3,4"})));
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));
  EXPECT_EQ(A(1), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(99), (Echantillon{0, 0, 0, 0}));
  // Empty file.
  Charge(dossier.Ecrit("empty.gvx", std::string()));
  EXPECT_EQ(Etat.LigneEnTete, "");
  EXPECT_EQ(Etat.NombreEchantillons, 1);
  EXPECT_EQ(Etat.NumeroAppareil, 0);
  // Binary bytes, NULs included.
  std::string binaire;
  for (int i = 0; i < 70000; ++i) binaire.push_back(static_cast<char>((i * 7919) % 256));
  Charge(dossier.Ecrit("bin.gvx", binaire));
  EXPECT_GE(Etat.FrequenceEchantillonnage, 1024);
  EXPECT_LE(Etat.NombreEchantillons, 32768);
  // A line of a megabyte (the identification line) and one in the samples.
  const std::string enorme(1 << 20, '7');
  auto lignes = EnTete(enorme + ",25,18,14,32,12,5", "0,0,1024,3");
  lignes.insert(lignes.end(), {"1,2,3,4", enorme, "5,6,7,8"});
  Charge(dossier.Ecrit("huge.gvx", lignes));
  EXPECT_EQ(Etat.LigneEnTete.size(), enorme.size() + 17);
  EXPECT_EQ(Etat.NumeroEnregistrement, 12);
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));
  EXPECT_EQ(A(1), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(2), (Echantillon{5, 6, 7, 8}));
}

TEST_F(LectureAnalyse, UnreadableFileNamesItAndTheSystemReason) {
  Etat.CheminEnregistrement = (dossier.chemin() / "absent.gvx").string();
  try {
    LectureFichierSismique();
    FAIL() << "no error";
  } catch (const FileError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("absent.gvx"), std::string::npos) << m;
    EXPECT_NE(m.find("No such file or directory"), std::string::npos) << m;
  }
  Etat.CheminEnregistrement = dossier.chemin().string();  // a folder
  EXPECT_THROW(LectureFichierSismique(), FileError);
}

// The load keeps the defaults of fields that do not convert, and says which.
TEST_F(LectureAnalyse, NamesTheHeaderFieldsThatTookTheirDefaults) {
  DossierTemporaire dossier;
  const struct {
    const char* identification;
    const char* echantillonnage;
    const char* sensibilite;
    const char* attendu;  // start of each item, "" for none
  } cas[] = {
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0.0625", ""},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "0,0625", ""},  // a comma cut: no conversion failed
      // A rate below 1024 is read as 1024, every frequency off by the ratio.
      {"7,25,18,14,32,12,5", "0,0,500,0", "0.0625", "line 4 (sampling rate): 500 stated, read as 1024"},
      {"7,25,18,14,32,12,5", "0,0,-3,0", "0.0625", "line 4 (sampling rate): -3 stated, read as 1024"},
      {"7,25,18,14,32,12,5", "0,0,1023,0", "abc",
       "line 4 (sampling rate): 1023 stated, read as 1024; line 7 (sensitivity): 'abc'"},
      {"7,25,18,14,32,12,5", "a,b,c,d", "0.0625", "line 4 (sampling rate and sample count): 'a,b,c,d'"},
      {"7,25,18,14,32,x,5", "0,0,1024,0", "0.0625", "line 3 (record and equipment numbers): '7,25,18,14,32,x,5'"},
      {"7,25,18,14,32,12,5", "0,0,1024,0", "abc", "line 7 (sensitivity): 'abc'"},
      {"7,25,18,14,32,12,106", "0,0,1024,0", "abc", ""},  // equipment 106 ignores its sensitivity
      {"", "", "", "line 3 (record and equipment numbers): ''; line 4 (sampling rate and sample count): ''; "
                   "line 7 (sensitivity): ''"},
  };
  // A sample count the file does not honour (cut short); the count that did not convert is not repeated.
  const std::string tronque = "line 4 (sample count): 3 announced, the file holds 1 sample lines (cut short)";
  const struct {
    std::vector<std::string> lignes;
    std::string attendu;
  } echantillons[] = {
      {AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,1024,3"), {"1,2,3,4"}), tronque},
      {AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,1024,3"), {"1,2,3,4", "", ""}), ""},
      {AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,1024,1"), {"1,2,3,4"}), ""},
      {AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,1024,x"), {}),
       "line 4 (sampling rate and sample count): '0,0,1024,x'"},
      {AvecEchantillons(EnTete("7,25,18,14,32,12,5", "0,0,1024,3", "abc"), {"1,2,3,4"}),
       "line 7 (sensitivity): 'abc'; " + tronque},
  };
  for (const auto& c : echantillons) {
    SCOPED_TRACE(c.lignes[3] + " " + std::to_string(c.lignes.size()));
    for (const char* fin : {"\r\n", "\n"}) {
      Charge(dossier.Ecrit("s.gvx", c.lignes, fin));
      EXPECT_EQ(Etat.DefautsEnTete, c.attendu);
    }
  }
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.identification) + " | " + c.echantillonnage + " | " + c.sensibilite);
    SetDecimalSeparator(',');
    Charge(dossier.Ecrit("h.gvx", EnTete(c.identification, c.echantillonnage, c.sensibilite)));
    EXPECT_EQ(Etat.DefautsEnTete, c.attendu);
  }
  SetDecimalSeparator('.');
}
