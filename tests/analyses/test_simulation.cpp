/*
 * Checks how firing-sequence files are read into Etat.TempsDeDepart, a table of 1000 start times
 * in which -1 marks the end, and checks CalculSignalSimule, which sums copies of a channel delayed
 * by those times. Sequence writes each text to one temporary file and reads it; Temps and Vide
 * inspect the table, and Vide (all -1) is the state that every failure must leave. Simulation
 * fills one channel of the record with a pattern and sets the times directly instead of reading
 * them.
 */
#include "AnalysesFixture.h"
#include "analyses/FiringSequence.h"
#include "analyses/Simulation.h"
#include "common/Errors.h"

namespace gvx::testing {
namespace {

class Sequence : public AnalysesTest {
 protected:
  TempFolder dossier;
  // Every call overwrites the same sequence.txt.
  std::string Fichier(const std::string& texte) {
    const std::string chemin = dossier / "sequence.txt";
    WriteFile(chemin, texte);
    return chemin;
  }
  static std::vector<int32_t> Temps(size_t n) {
    return {Etat.TempsDeDepart.begin(), Etat.TempsDeDepart.begin() + static_cast<long>(n)};
  }
  static bool Vide() {
    return std::all_of(Etat.TempsDeDepart.begin(), Etat.TempsDeDepart.end(), [](int32_t t) { return t == -1; });
  }
  void Charge(const std::string& texte) { LectureValeurTempsDeDepart(Fichier(texte)); }
};

TEST_F(Sequence, FieldCutting) {
  struct Cas {
    std::string ligne, champ1, champ2;
  };
  for (const Cas& c : {Cas{"3;125", "3", "125"}, Cas{"12;0;x", "12", "0"}, Cas{"7; 42", "7", " 42"},
                       Cas{"5", "5", ""}, Cas{";5", ";5", ""}, Cas{"a;;b", "a", ";b"}, Cas{"a;", "a", ""},
                       Cas{"", "", ""}}) {
    // Positions start at 1. Per the cases, a field ends at the first ';' after its first
    // character, so a leading ';' stays in the field; spaces are kept, and any third field is left
    // unread.
    int32_t p = 1;
    EXPECT_EQ(CoupeChampSequence(c.ligne, p), c.champ1) << c.ligne;
    EXPECT_EQ(CoupeChampSequence(c.ligne, p), c.champ2) << c.ligne;
  }
}

TEST_F(Sequence, TimesInFileOrderThenEndMarks) {
  // The table is pre-filled with 5 to show that entries past the times read are set back to -1.
  Etat.TempsDeDepart.fill(5);
  // The header is skipped, a space before the number is accepted, an extra field is ignored, and
  // the empty line stops reading, so "5;99" is never used.
  Charge("Hole;Time\r\n1;0\r\n2; 25\r\n3;4\r\n4;12;comment\r\n\r\n5;99\r\n");
  EXPECT_EQ(Temps(6), (std::vector<int32_t>{0, 25, 4, 12, -1, -1}));
  EXPECT_EQ(Etat.TempsDeDepart[999], -1);
}

TEST_F(Sequence, HeaderOnly) {
  Etat.TempsDeDepart.fill(5);
  Charge("Hole;Time\n");
  EXPECT_TRUE(Vide());
  Etat.TempsDeDepart.fill(5);
  Charge("");
  EXPECT_TRUE(Vide());
}

TEST_F(Sequence, NineHundredNinetyNineTimesKeepTheEndMark) {
  std::string t = "header\n";
  // 999 times fill indices 0..998; index 999 must still hold -1.
  for (int i = 0; i < 999; ++i) t += std::to_string(i) + ";" + std::to_string(i * 3) + "\n";
  Charge(t);
  EXPECT_EQ(Etat.TempsDeDepart[998], 998 * 3);
  EXPECT_EQ(Etat.TempsDeDepart[999], -1);
}

// A negative time ends the list (files close it with -1): the times before it
// are kept, and the reader says on which line and how many lines after it,
// up to the first empty line, were not used. Nothing after it is converted.
TEST_F(Sequence, NegativeTimeEndsTheList) {
  struct Cas {
    std::string texte;
    std::vector<int32_t> temps;
    int32_t ligne;
    int64_t ignorees;
  };
  for (const Cas& c : {Cas{"h\r\n1;0\r\n2;25\r\n3;-1\r\n", {0, 25, -1}, 4, 0},
                       Cas{"h\n1;10\n2;-4\n3;30\n4;x\n", {10, -1, -1}, 3, 2},
                       Cas{"h\n1;-1\n2;0\n", {-1, -1}, 2, 1},
                       Cas{"h\n1;5\n2;-25;late\n3;50\n\n4;60\n", {5, -1, -1}, 3, 1},
                       Cas{"h\n1;5\n2;-0\n3;-2147483648\n4;7", {5, 0, -1}, 4, 1},
                       Cas{"h\n1;5\n2;7\n", {5, 7, -1}, 0, 0}}) {
    Etat.TempsDeDepart.fill(5);
    const FinListeSequence fin = LectureValeurTempsDeDepart(Fichier(c.texte));
    EXPECT_EQ(Temps(c.temps.size()), c.temps) << c.texte;
    EXPECT_EQ(Etat.TempsDeDepart[999], -1) << c.texte;
    EXPECT_EQ(fin.ligne, c.ligne) << c.texte;
    EXPECT_EQ(fin.lignesIgnorees, c.ignorees) << c.texte;
    // FinDerniereSequence reports the result of the latest read.
    EXPECT_EQ(FinDerniereSequence().ligne, c.ligne) << c.texte;
  }
  // 999 times closed by -1 fit the table.
  std::string t = "header\n";
  for (int i = 0; i < 999; ++i) t += "1;" + std::to_string(i) + "\n";
  EXPECT_EQ(LectureValeurTempsDeDepart(Fichier(t + "1;-1\n")).ligne, 1001);
  EXPECT_EQ(Etat.TempsDeDepart[998], 998);
  EXPECT_EQ(Etat.TempsDeDepart[999], -1);
  // A failed read leaves no end to report.
  EXPECT_THROW(LectureValeurTempsDeDepart(Fichier("h\n1;x\n")), ConversionError);
  EXPECT_EQ(FinDerniereSequence().ligne, 0);
}

TEST_F(Sequence, TooManyTimesAreRefused) {
  std::string t = "header\n";
  // 1000 times leave no room for the end mark; the message must name the file and the limit of
  // 999, and the table is emptied.
  for (int i = 0; i < 1000; ++i) t += "1;" + std::to_string(i) + "\n";
  const std::string chemin = Fichier(t);
  try {
    LectureValeurTempsDeDepart(chemin);
    FAIL();
  } catch (const Error& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(chemin), std::string::npos) << m;
    EXPECT_NE(m.find("999"), std::string::npos) << m;
  }
  EXPECT_TRUE(Vide());
}

// A failure part-way leaves no time of this file or of the previous one.
TEST_F(Sequence, FailuresEmptyTheTable) {
  struct Cas {
    std::string texte, motDuMessage;
  };
  // Failures are a decimal, a missing field, a trailing space and a number too large for int32;
  // each message quotes the field.
  for (const Cas& c : {Cas{"h\n1;10\n2;1.5\n3;30\n", "'1.5'"}, Cas{"h\n1;10\n2\n", "''"},
                       Cas{"h\n1;10\n2;20 \n", "'20 '"}, Cas{"h\n1;99999999999\n", "'99999999999'"}}) {
    // A valid two-time file is loaded first, so Vide afterwards proves the earlier times were
    // wiped too.
    Charge("h\n1;7\n2;8\n");
    const std::string chemin = Fichier(c.texte);
    try {
      LectureValeurTempsDeDepart(chemin);
      ADD_FAILURE() << c.texte;
    } catch (const ConversionError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(c.motDuMessage), std::string::npos) << m;
      EXPECT_NE(m.find(chemin), std::string::npos) << m;
    }
    EXPECT_TRUE(Vide()) << c.texte;
  }
  Charge("h\n1;7\n");
  EXPECT_THROW(LectureValeurTempsDeDepart(dossier / "missing.txt"), FileError);
  EXPECT_TRUE(Vide());
  Charge("h\n1;7\n");
  // A folder path fails like a missing file, and both empty the table.
  EXPECT_THROW(LectureValeurTempsDeDepart(dossier.chemin().string()), FileError);  // a folder
  EXPECT_TRUE(Vide());
}

class Simulation : public AnalysesTest {
 protected:
  void Prepare(int32_t n) {
    RecordShape r;
    r.n = n;
    // Only channel 1 gets the pattern, with values in -100..100; the others are zero.
    r.voie = [](int c, int32_t i) { return c == 1 ? (i * 13) % 201 - 100 : 0; };
    FillState(r);
    Etat.TempsDeDepart.fill(-1);
  }
  void Temps(std::initializer_list<int32_t> t) {
    Etat.TempsDeDepart.fill(-1);
    std::copy(t.begin(), t.end(), Etat.TempsDeDepart.begin());
  }
  TableauSignalsismique& v = Etat.VoieRadiale;
  TableauSignalsismique& s = Etat.VoieSimuleeRadiale;
};

TEST_F(Simulation, DelayedCopies) {
  Prepare(1000);
  Temps({0, 100});
  // Pre-filling with 77 shows that the output is written up to index 4095, with zeros past n,
  // while index 4096 is left alone.
  s.fill(77);
  CalculSignalSimule(v, Etat.TempsDeDepart, s);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(s[i], v[i]) << i;
  // Each time t adds the channel shifted right by t samples: s[i] = v[i] + v[i-100].
  for (int i = 100; i < 1000; ++i) ASSERT_EQ(s[i], v[i] + v[i - 100]) << i;
  for (int i = 1000; i < 4096; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_EQ(s[4096], 77);
}

TEST_F(Simulation, ListRules) {
  Prepare(1000);
  // A repeated time counts twice, a delay of 1000 adds nothing to a 1000-sample record, and -1
  // ends the list, so 5 is never used.
  Temps({100, 0, 100, 1000, -1, 5});  // twice 100, one past the end, then the end mark
  CalculSignalSimule(v, Etat.TempsDeDepart, s);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(s[i], v[i] + (i >= 100 ? 2 * v[i - 100] : 0)) << i;
  Temps({});
  CalculSignalSimule(v, Etat.TempsDeDepart, s);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST_F(Simulation, FullTableWithoutEndMark) {
  Prepare(300);
  // With no end mark, all 1000 entries are used; 1000 × 100 fits easily in int32.
  Etat.TempsDeDepart.fill(0);  // 1000 undelayed copies, no -1 anywhere
  CalculSignalSimule(v, Etat.TempsDeDepart, s);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(s[i], 1000 * v[i]) << i;
}

TEST_F(Simulation, SumsSaturate) {
  Prepare(300);
  v[10] = 2000000000;
  v[11] = -2000000000;
  Temps({0, 0});
  CalculSignalSimule(v, Etat.TempsDeDepart, s);
  // 2e9 + 2e9 would overflow int32; the sum is clamped to INT32_MAX, and the negative one to
  // INT32_MIN.
  EXPECT_EQ(s[10], INT32_MAX);
  EXPECT_EQ(s[11], INT32_MIN);
}

}  // namespace
}  // namespace gvx::testing
