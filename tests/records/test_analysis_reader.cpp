/*
 * Tests of the analysis reader, which loads a record from a file or from bytes held in memory into
 * the shared state `Etat` and reports which header fields took their defaults. Each load follows
 * the analysis window's order: `InitialisationFichier`, then the record's path in `Etat`, then
 * `LectureFichierSismique`. The tests read back the four channels, the header values, the text
 * `DefautsEnTete` and the fallback values `Etat.Fallbacks`. The last test checks that the file
 * path and the in-memory path agree for all three readers: the analysis load, the header reader
 * and the full preview read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/LineSource.h"
#include "records/RecordReaders.h"
#include "TempRecords.h"

using namespace gvx;
using gvx::test::TempFolder;
using gvx::test::InMemory;
using gvx::test::HeaderLines;
using gvx::test::AvecEchantillons;

namespace {

// The load as the analysis window runs it.
void Charge(const std::string& chemin) {
  // Runs before the path is set, as the window does. The tests below show this call is what zeroes
  // the channels past a shorter record; the reader alone zeroes only up to `TailleFFT`.
  InitialisationFichier();
  Etat.CheminEnregistrement = chemin;
  LectureFichierSismique();
}

// The same load of a record held in memory, named by its path.
void Charge(const test::RecordInMemory& r) {
  InitialisationFichier();
  Etat.CheminEnregistrement = r.nom;
  // The path goes both into `Etat` and to the source, so the record's name and any message match a
  // file load of the same path.
  auto source = detail::LineSource::FromBytes(r.octets, r.nom);
  LectureFichierSismique(source);
}

// One sample index across the four channels, in the column order of a sample line: acoustic,
// radial, vertical, transverse.
struct Echantillon {
  int32_t a, r, v, t;
};
// Index `i` must be below the channel length; the tests go up to `TailleMaxSignal - 1`.
Echantillon A(size_t i) {
  return {Etat.VoieAcoustique[i], Etat.VoieRadiale[i], Etat.VoieVerticale[i], Etat.VoieTransverse[i]};
}
// Lets `EXPECT_EQ` compare samples and print a failure as "a,r,v,t".
bool operator==(const Echantillon& x, const Echantillon& y) {
  return x.a == y.a && x.r == y.r && x.v == y.v && x.t == y.t;
}
std::ostream& operator<<(std::ostream& os, const Echantillon& e) {
  return os << e.a << ',' << e.r << ',' << e.v << ',' << e.t;
}

// `Etat` and the decimal separator are global, and some tests change the separator, so each test
// starts from a reset state with '.'. Each test gets its own temporary folder, which is removed
// with the fixture.
class AnalysisReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiseEtat();
    SetDecimalSeparator('.');
  }
  TempFolder dossier;
};

}  // namespace

// The header states four samples, so the fifth, empty line is never read. "1,2,3" has too few
// fields and "1,2,x,4" holds a non-number, so both read as four zeros without shifting the lines
// after them.
TEST_F(AnalysisReader, SampleLineRuleMapsColumnsByName) {
  const auto chemin = InMemory(
      "a.gvx", AvecEchantillons(HeaderLines(), {"1,2,3,4", "1,2,3", "1,2,x,4", " -5, 6,7,8", ""}));
  // Set beforehand so the check below proves the reader clears it.
  Etat.SignalIncorrect = true;
  Charge(chemin);
  EXPECT_FALSE(Etat.SignalIncorrect);  // the reader clears it at its start
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));  // column 3 is vertical, 4 transverse
  EXPECT_EQ(A(1), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(2), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(3), (Echantillon{-5, 6, 7, 8}));  // the blank opens each field and converts
  EXPECT_EQ(Etat.LigneEnTete, "7,25,18,14,32,12,5");
  EXPECT_EQ(Etat.LigneEchantillonnage, "0,0,1024,4");
  // The record and equipment numbers are the sixth and seventh fields of the identification line:
  // 12 and 5 here.
  EXPECT_EQ(Etat.NumeroEnregistrement, 12);
  EXPECT_EQ(Etat.NumeroAppareil, 5);
  EXPECT_EQ(Etat.FrequenceEchantillonnage, 1024);
  EXPECT_EQ(Etat.NombreEchantillons, 4);
  // 4096 for four samples. Other tests show 8192 for 4097 samples and 32768 for 20000.
  EXPECT_EQ(Etat.TailleFFT, 4096);
  EXPECT_EQ(Etat.Sensibilite, "0.0625");
  // For equipment 5 the velocity factor is the sensitivity read as a number, and the acoustic
  // factor stays 1.
  EXPECT_EQ(Etat.CoefVitesse, 0.0625);
  EXPECT_EQ(Etat.CoefAcoustique, 1.0);
}

// A sample line converts when its first four fields are whole numbers ended
// by a blank, a comma, a slash or the line's end; any other line reads as
// zeros and is named: the first one's line number and text, and how many.
TEST_F(AnalysisReader, NamesTheSampleLinesThatDoNotConvert) {
  const struct {
    const char* ligne;  // the third of four sample lines (line 10 of the file)
    bool convertie;
  } cas[] = {
      {"1,2,3,4", true},
      {"1 2 3 4", true},
      {"1/2/3/4", true},
      {"1, 2, 3, 4", true},
      {"+1,-2,3,4,99", true},  // a fifth field is not read
      {"1;2;3;4", false},
      {"1\t2\t3\t4", false},
      {"146.0,2,3,4", false},
      {"1,2,3,4.0", false},
      {"1,2,3", false},
      {"2147483648,2,3,4", false},  // beyond 32 bits
      {"", false},
      {"garbage", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    // The lines around the tested one always convert, so `A(3)` checks that a failing line neither
    // shifts nor corrupts the next sample.
    Charge(InMemory("l.gvx", AvecEchantillons(HeaderLines(), {"5,6,7,8", "5,6,7,8", c.ligne, "5,6,7,8"})));
    const std::vector<Fallback> attendus =
        c.convertie ? std::vector<Fallback>{} : std::vector<Fallback>{{HeaderField::SampleLines, c.ligne, 10, 1}};
    EXPECT_EQ(Etat.Fallbacks.items, attendus);
    if (!c.convertie) {
      EXPECT_EQ(A(2), (Echantillon{0, 0, 0, 0}));
      EXPECT_EQ(Etat.DefautsEnTete, "line 10 (samples): 1 sample line does not convert: '" + std::string(c.ligne) + "'");
    }
    EXPECT_EQ(A(3), (Echantillon{5, 6, 7, 8}));
  }
  // Every line: the first is named (its first 40 bytes) with the count.
  const std::string longue = std::string(50, '7') + ";1;2;3";
  Charge(InMemory("n.gvx", AvecEchantillons(HeaderLines(), {longue, "1;2;3;4", "1,2,3,4", "1;2;3;4"})));
  EXPECT_EQ(Etat.Fallbacks.items, (std::vector<Fallback>{{HeaderField::SampleLines, longue.substr(0, 40), 8, 3}}));
  EXPECT_EQ(Etat.DefautsEnTete,
            "line 8 (samples): 3 sample lines do not convert, the first: '" + longue.substr(0, 40) + "'");
}

// Each row is loaded alone. A rate below 1024 reads as 1024. A sampling line that fails anywhere
// gives rate 1024 and count 1, even when its rate field is "2048". A non-number in the
// identification line zeroes both numbers. Equipment 106 sets the velocity factor to 1 whatever
// the sensitivity; equipment 120 sets the acoustic factor to 71. Leading blanks in the sensitivity
// are dropped. "0,0625" is cut at the comma to "0", with either separator.
TEST_F(AnalysisReader, HeaderDefaults) {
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
    // Every row sets the separator, so no row depends on the previous one.
    SetDecimalSeparator(c.separateur);
    Charge(InMemory("h.gvx", HeaderLines(c.identification, c.echantillonnage, c.sensibilite)));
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

// For equipment 0 the acoustic column reads as 0 whatever the file holds: 9 and -9 both become 0.
TEST_F(AnalysisReader, EquipmentZeroDiscardsTheAcousticColumn) {
  Charge(InMemory("z.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,12,0", "0,0,1024,2"),
                                                 {"9,2,3,4", "-9,5,6,7"})));
  EXPECT_EQ(A(0), (Echantillon{0, 2, 3, 4}));
  EXPECT_EQ(A(1), (Echantillon{0, 5, 6, 7}));
}

// The long load fills 20000 samples and needs a transform length of 32768. After the short load
// every index from 1000 up must be zero again, including those past the short record's own
// transform length.
TEST_F(AnalysisReader, ShorterRecordLeavesZerosPastItsEnd) {
  std::vector<std::string> longues, courtes;
  for (int i = 0; i < 20000; ++i) longues.push_back("1,1,1,1");
  for (int i = 0; i < 1000; ++i) courtes.push_back("2,2,2,2");
  Charge(InMemory("long.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,1,5", "0,0,1024,20000"), longues)));
  EXPECT_EQ(Etat.TailleFFT, 32768);
  EXPECT_EQ(A(19999), (Echantillon{1, 1, 1, 1}));
  Charge(InMemory("court.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,2,5", "0,0,1024,1000"), courtes)));
  EXPECT_EQ(A(999), (Echantillon{2, 2, 2, 2}));
  for (size_t i = 1000; i < TailleMaxSignal; ++i) ASSERT_EQ(A(i), (Echantillon{0, 0, 0, 0})) << i;
}

// `InitialisationFichier` is skipped on purpose, so the fill with 7 survives wherever the reader
// does not write. A count of 0 zeroes indices 0 to 4095 and reads no sample line, so "1,2,3,4" is
// ignored.
TEST_F(AnalysisReader, ZeroSamplesZeroFillsTheTransformLength) {
  // The channels are not cleared by the reader itself: it zeroes 0 .. TailleFFT-1.
  Etat.VoieRadiale.fill(7);
  Etat.CheminEnregistrement = dossier.Write("n0.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,1,5", "0,0,1024,0"),
                                                                         {"1,2,3,4"}));
  LectureFichierSismique();
  EXPECT_EQ(Etat.NombreEchantillons, 0);
  EXPECT_EQ(Etat.VoieRadiale[0], 0);
  EXPECT_EQ(Etat.VoieRadiale[4095], 0);
  EXPECT_EQ(Etat.VoieRadiale[4096], 7);
}

// Counts above 32768 or below 0 are refused with an error that is not a `FileError`, whose message
// names the file and the stated count.
TEST_F(AnalysisReader, SampleCountOutOfRangeIsRefusedAndChannelsStayCleared) {
  for (const char* nombre : {"32769", "-1", "2147483647"}) {
    SCOPED_TRACE(nombre);
    Etat.VoieRadiale.fill(3);
    // Clears the channels filled with 3, so the checks below show the refused load left them
    // cleared.
    InitialisationFichier();
    Etat.CheminEnregistrement = dossier.Write(
        "big.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,1,5", std::string("0,0,1024,") + nombre), {"1,2,3,4"}));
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
  Charge(InMemory("full.gvx", HeaderLines("7,25,18,14,32,1,5", "0,0,1024,32768")));
  EXPECT_EQ(Etat.NombreEchantillons, 32768);
}

// Only the file name's extension is dropped. The dot in the folder name "mesures.2018" stays, and
// a name with no extension is kept whole.
TEST_F(AnalysisReader, NameEndsBeforeTheExtensionOfTheFileOnly) {
  const std::string dans = (dossier.path() / "mesures.2018").string();
  Charge(InMemory(dans + "/T12.gvx", HeaderLines()));
  EXPECT_EQ(Etat.NomEnregistrement, dans + "/T12");
  Charge(InMemory(dans + "/T13", HeaderLines()));
  EXPECT_EQ(Etat.NomEnregistrement, dans + "/T13");
}

TEST_F(AnalysisReader, LineEndsLfAndCrLfReadAlike) {
  const auto lignes = AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,2048,2", "0.25"), {"1,2,3,4", "5,6,7,8"});
  for (const char* fin : {"\n", "\r\n"}) {
    Charge(InMemory("e.gvx", lignes, fin));
    EXPECT_EQ(Etat.LigneEnTete, "7,25,18,14,32,12,5");
    EXPECT_EQ(Etat.FrequenceEchantillonnage, 2048);
    EXPECT_EQ(Etat.Sensibilite, "0.25");
    EXPECT_EQ(A(1), (Echantillon{5, 6, 7, 8}));
  }
  // A last line without its end is still read.
  Charge(InMemory("nofinal.gvx", "\"uc\"\n\n7,25,18,14,32,12,5\n0,0,1024,1\n\n\n0.0625\n1,2,3,4"));
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));
}

TEST_F(AnalysisReader, DamagedFilesGiveTheDefaults) {
  // Truncated in the header: missing lines are empty texts.
  Charge(InMemory("trunc.gvx", "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n7,25,18,14,32,12,5\r\n"));
  EXPECT_EQ(Etat.NumeroEnregistrement, 12);
  EXPECT_EQ(Etat.FrequenceEchantillonnage, 1024);
  EXPECT_EQ(Etat.NombreEchantillons, 1);
  EXPECT_EQ(Etat.Sensibilite, "");
  EXPECT_EQ(Etat.CoefVitesse, 0.0625);
  // Fewer sample lines than announced: zeros.
  Etat.VoieRadiale.fill(9);
  Charge(InMemory("short.gvx", AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,100"), {"1,2,3,4"})));
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));
  EXPECT_EQ(A(1), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(99), (Echantillon{0, 0, 0, 0}));
  // Empty file.
  Charge(InMemory("empty.gvx", std::string()));
  EXPECT_EQ(Etat.LigneEnTete, "");
  EXPECT_EQ(Etat.NombreEchantillons, 1);
  EXPECT_EQ(Etat.NumeroAppareil, 0);
  // Binary bytes, NULs included.
  std::string binaire;
  // Arbitrary bytes, NULs included. Only the ranges are checked: a rate of at least 1024 and a
  // count of at most 32768.
  for (int i = 0; i < 70000; ++i) binaire.push_back(static_cast<char>((i * 7919) % 256));
  Charge(InMemory("bin.gvx", binaire));
  EXPECT_GE(Etat.FrequenceEchantillonnage, 1024);
  EXPECT_LE(Etat.NombreEchantillons, 32768);
  // A line of a megabyte (the identification line) and one in the samples.
  const std::string enorme(1 << 20, '7');
  auto lignes = HeaderLines(enorme + ",25,18,14,32,12,5", "0,0,1024,3");
  lignes.insert(lignes.end(), {"1,2,3,4", enorme, "5,6,7,8"});
  Charge(InMemory("huge.gvx", lignes));
  // The line is kept whole: the megabyte plus the 17 bytes of ",25,18,14,32,12,5". The record
  // number is still 12.
  EXPECT_EQ(Etat.LigneEnTete.size(), enorme.size() + 17);
  EXPECT_EQ(Etat.NumeroEnregistrement, 12);
  EXPECT_EQ(A(0), (Echantillon{1, 2, 3, 4}));
  // The megabyte of digits does not fit in 32 bits, so sample 1 reads as zeros while sample 2 is
  // still read.
  EXPECT_EQ(A(1), (Echantillon{0, 0, 0, 0}));
  EXPECT_EQ(A(2), (Echantillon{5, 6, 7, 8}));
}

TEST_F(AnalysisReader, UnreadableFileNamesItAndTheSystemReason) {
  Etat.CheminEnregistrement = (dossier.path() / "absent.gvx").string();
  try {
    LectureFichierSismique();
    FAIL() << "no error";
  } catch (const FileError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("absent.gvx"), std::string::npos) << m;
    // The message carries the system's text for a missing file.
    EXPECT_NE(m.find("No such file or directory"), std::string::npos) << m;
  }
  // A folder cannot be read as a record, which also gives a `FileError`.
  Etat.CheminEnregistrement = dossier.path().string();  // a folder
  EXPECT_THROW(LectureFichierSismique(), FileError);
}

// The load keeps the defaults of fields that do not convert, and says which.
TEST_F(AnalysisReader, NamesTheHeaderFieldsThatTookTheirDefaults) {
  const struct {
    const char* identification;
    const char* echantillonnage;
    const char* sensibilite;
    // Items are joined by "; " in line order: 3, 4, then 7.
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
  // Loaded with the separator '.' from `SetUp`, under both line ends.
  const struct {
    std::vector<std::string> lignes;
    std::string attendu;
  } echantillons[] = {
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,3"), {"1,2,3,4"}), tronque},
      // Blank lines where samples belong are sample lines that do not convert.
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,3"), {"1,2,3,4", "", ""}),
       "line 9 (samples): 2 sample lines do not convert, the first: ''"},
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,1"), {"1,2,3,4"}), ""},
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,x"), {}),
       "line 4 (sampling rate and sample count): '0,0,1024,x'"},
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,1024,3", "abc"), {"1,2,3,4"}),
       "line 7 (sensitivity): 'abc'; " + tronque},
  };
  // The truncation item appears only when the count converted and the file holds fewer sample
  // lines. Blank lines count as sample lines that do not convert.
  for (const auto& c : echantillons) {
    SCOPED_TRACE(c.lignes[3] + " " + std::to_string(c.lignes.size()));
    for (const char* fin : {"\r\n", "\n"}) {
      Charge(InMemory("s.gvx", c.lignes, fin));
      EXPECT_EQ(Etat.DefautsEnTete, c.attendu);
    }
  }
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.identification) + " | " + c.echantillonnage + " | " + c.sensibilite);
    // With ',' as the separator, "0,0625" still gives no item: the text is cut at the comma and no
    // conversion fails.
    SetDecimalSeparator(',');
    Charge(InMemory("h.gvx", HeaderLines(c.identification, c.echantillonnage, c.sensibilite)));
    EXPECT_EQ(Etat.DefautsEnTete, c.attendu);
  }
  // Restores the separator the other tests expect.
  SetDecimalSeparator('.');
}

namespace {
// Joins the lines as `TempFolder::Write` and `InMemory` do, so the same bytes can go both to a
// file and to a source.
std::string Octets(const std::vector<std::string>& lignes, const std::string& fin = "\r\n") {
  std::string s;
  for (const auto& l : lignes) s += l + fin;
  return s;
}
}  // namespace

// What the load fell back on comes back as values (which field, what the
// record holds, what was taken) with the rate line 4 states, and the text
// gvx and the window show is made of them.
TEST_F(AnalysisReader, FallbacksComeBackAsValues) {
  using F = Fallback;
  using H = HeaderField;
  // Four sample lines, so no truncation item comes from these cases.
  const std::vector<std::string> quatre = {"1,2,3,4", "1,2,3,4", "1,2,3,4", "1,2,3,4"};
  const std::string longue = "7,25,18,14,32,x,5," + std::string(60, '9');
  const struct {
    std::vector<std::string> lignes;
    std::vector<Fallback> attendus;
    std::optional<int32_t> declaree;
  } cas[] = {
      {AvecEchantillons(HeaderLines(), quatre), {}, 1024},
      {AvecEchantillons(HeaderLines("7,25,18,14,32,x,5", "0,0,500,4", "abc"), quatre),
       {F{H::RecordNumbers, "7,25,18,14,32,x,5"}, F{H::SamplingRate, "", 500, 1024}, F{H::Sensitivity, "abc"}},
       500},
      // The rate converts though the count does not: the record still states it.
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,2048,x"), quatre),
       {F{H::SamplingLine, "0,0,2048,x"}}, 2048},
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,abc,4"), quatre), {F{H::SamplingLine, "0,0,abc,4"}},
       std::nullopt},
      {AvecEchantillons(HeaderLines("7,25,18,14,32,12,5", "0,0,2048,3"), {"1,2,3,4"}), {F{H::SampleCount, "", 3, 1}},
       2048},
      {AvecEchantillons(HeaderLines(longue), quatre), {F{H::RecordNumbers, longue.substr(0, 40)}}, 1024},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lignes[2] + " | " + c.lignes[3]);
    const std::string octets = Octets(c.lignes);
    InitialisationFichier();
    Etat.CheminEnregistrement = "memory.gvx";
    auto source = detail::LineSource::FromBytes(octets, Etat.CheminEnregistrement);
    const ReadFallbacks& r = LectureFichierSismique(source);
    // The reader returns the state's own fallbacks, not a copy.
    EXPECT_EQ(&r, &Etat.Fallbacks);
    EXPECT_EQ(r.items, c.attendus);
    EXPECT_EQ(r.statedRate, c.declaree);
    // The window's text is built from the items alone.
    EXPECT_EQ(Etat.DefautsEnTete, FallbackText(r.items));
    // A second load, from a file, starts afresh.
    Charge(dossier.Write("v.gvx", octets));
    EXPECT_EQ(Etat.Fallbacks.items, c.attendus);
    EXPECT_EQ(Etat.Fallbacks.statedRate, c.declaree);
  }
}

// A record in memory reads as a file of the same bytes, through the three readers.
TEST_F(AnalysisReader, BytesInMemoryReadAsTheirFile) {
  // Cases: a bad and a blank sample line; equipment 0 with rate 2048; an empty header; a file of
  // two lines.
  const std::vector<std::vector<std::string>> cas = {
      AvecEchantillons(HeaderLines(), {"1,2,3,4", "-5,6,x,8", "", "9,10,11,12"}),
      AvecEchantillons(HeaderLines("7,25,18,14,32,12,0", "0,0,2048,5", "0.25"), {"1,2,3,4", "5,6,7,8"}),
      HeaderLines("", "", ""),
      {"only", "two lines"},
  };
  for (const auto& lignes : cas) {
    for (const char* fin : {"\r\n", "\n"}) {
      const std::string octets = Octets(lignes, fin);
      SCOPED_TRACE(octets.substr(0, 80));
      const std::string chemin = dossier.Write("r.gvx", octets);
      Charge(chemin);
      const std::string defauts = Etat.DefautsEnTete;
      // Copied before the second load, which rewrites `Etat`.
      const auto radiale = Etat.VoieRadiale;
      const auto acoustique = Etat.VoieAcoustique;
      const int32_t n = Etat.NombreEchantillons, frequence = Etat.FrequenceEchantillonnage;
      const double coef = Etat.CoefVitesse;
      // Clears the channels so the in-memory load cannot pass on values left by the file load.
      InitialisationFichier();
      auto source = detail::LineSource::FromBytes(octets, chemin);
      LectureFichierSismique(source);
      EXPECT_EQ(Etat.DefautsEnTete, defauts);
      EXPECT_EQ(Etat.VoieRadiale, radiale);
      EXPECT_EQ(Etat.VoieAcoustique, acoustique);
      EXPECT_EQ(Etat.NombreEchantillons, n);
      EXPECT_EQ(Etat.FrequenceEchantillonnage, frequence);
      EXPECT_EQ(Etat.CoefVitesse, coef);

      // The header reader fills its own structure rather than `Etat`.
      EnTeteEnregistrement deFichier, deMemoire;
      LectureFichierSismique(chemin, deFichier);
      auto enTete = detail::LineSource::FromBytes(octets, chemin);
      LectureFichierSismique(enTete, deMemoire);
      EXPECT_EQ(deMemoire.DateTexte, deFichier.DateTexte);
      EXPECT_EQ(deMemoire.NumeroAppareil, deFichier.NumeroAppareil);
      EXPECT_EQ(deMemoire.PicRadial, deFichier.PicRadial);
      EXPECT_EQ(deMemoire.FreqTransverse, deFichier.FreqTransverse);
      EXPECT_EQ(deMemoire.CoefVitesse, deFichier.CoefVitesse);

      // The preview refuses a count that does not convert alike, naming the record.
      auto apercuFichier = std::make_unique<ApercuEnregistrement>();
      auto apercuMemoire = std::make_unique<ApercuEnregistrement>();
      std::string refusFichier, refusMemoire;
      // Either both reads throw with the same message, or the previews read must be equal.
      try {
        LectureTotaleFichierSismique(chemin, *apercuFichier);
      } catch (const Error& e) {
        refusFichier = e.what();
      }
      try {
        auto totale = detail::LineSource::FromBytes(octets, chemin);
        LectureTotaleFichierSismique(totale, *apercuMemoire);
      } catch (const Error& e) {
        refusMemoire = e.what();
      }
      EXPECT_EQ(refusMemoire, refusFichier);
      EXPECT_EQ(apercuMemoire->NombreEchantillonsApercu, apercuFichier->NombreEchantillonsApercu);
      EXPECT_EQ(apercuMemoire->ApercuAcoustique, apercuFichier->ApercuAcoustique);
      EXPECT_EQ(apercuMemoire->ApercuTransverse, apercuFichier->ApercuTransverse);
    }
  }
}
