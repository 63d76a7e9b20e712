// The table as the site-law window reads it: its records read through the
// analysis reader while the analysis window's record is kept, and the design
// as the user types it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "common/Errors.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "sitelaw/DesignInput.h"
#include "sitelaw/TableStudy.h"
#include "support/BadRecords.h"

namespace fs = std::filesystem;
using namespace gvx;
using namespace gvx::sitelaw;

namespace {

// Each test gets its own temporary folder and starts and ends with the global analysis state
// `Etat` reset, so a record loaded by one test is never the "kept" record of another.
class TableStudyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiseEtat();
    const char* e = std::getenv("GVX_EXAMPLES");
    // Without GVX_EXAMPLES, `examples_` is empty and `Copy` looks for the example name in the
    // working directory.
    examples_ = e ? e : "";
    std::string pattern = (fs::temp_directory_path() / "gvx-study-XXXXXX").string();
    // `mkdtemp` writes the replacement for the X's into the buffer itself, which is why the
    // pattern is a non-const string.
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder_, ec);
    ReinitialiseEtat();
  }
  // Copies an example into the test folder, so tables can name it relative to the table.
  // `copy_file` with default options fails if the target exists, so each name is copied once per
  // test.
  std::string Copy(const char* name) {
    fs::copy_file(examples_ / name, folder_ / name);
    return (folder_ / name).string();
  }
  // Every call writes the same blasts.csv, truncating it. Binary mode keeps "\r\n" line ends as
  // written.
  std::string Table(const std::string& text) {
    const fs::path p = folder_ / "blasts.csv";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // The window's study of a table.
  static TableStudy Study(const std::string& table, const Progress& progress = {},
                          RecordReading reading = RecordReading::Window) {
    StudyRequest request;
    request.path = table;
    request.reading = reading;
    return StudyTable(request, progress);
  }
  // The peaks a load of the record leaves in the analysis state.
  static RecordPeaks LoadedPeaks(const std::string& path) {
    // Loads the record the way the window does. The peaks it leaves are the reference that the
    // study's peaks must equal. The record stays loaded in `Etat` until the next load.
    ChargeEnregistrement(path);
    return PeaksOfLoadedRecord();
  }

  fs::path examples_, folder_;
};

}  // namespace

TEST_F(TableStudyTest, ReadsTheRecordsAsALoadDoesAndKeepsTheRecordLoaded) {
  const std::string a = Copy("quarry_blast_1024hz.gvx");
  const std::string b = Copy("quarry_blast_eq120_2048hz.gvx");
  const std::string c = Copy("single_charge_1024hz.gvx");
  // Each load replaces the record in `Etat`, so the reference peaks are taken before the tunnel
  // record is loaded.
  const RecordPeaks pa = LoadedPeaks(a), pb = LoadedPeaks(b), pc = LoadedPeaks(c);

  // The analysis window holds the tunnel record, with an analysis computed.
  const std::string loaded = Copy("tunnel_blast_accel_4096hz.gvx");
  ChargeEnregistrement(loaded);
  // These flags are set so the test also checks that the study leaves the display state as it
  // found it.
  Etat.FFTCalculee = true;
  Etat.TypeAffichage = VueSpectres;
  // On the heap: the state is far larger than a stack.
  const auto kept = std::make_unique<EtatAnalyse>(Etat);
  // `before` is a snapshot of `Etat` taken before the study, compared field by field afterwards.
  const EtatAnalyse& before = *kept;

  const std::string table = Table(
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "quarry_blast_1024hz.gvx,220,45,\n"
      "quarry_blast_eq120_2048hz.gvx,310,60,\n"
      "single_charge_1024hz.gvx,180,25,\n"
      ",120,30,11.2\n");
  std::vector<std::pair<size_t, size_t>> told;
  // The callback records each (done, total) pair and returns true so reading goes on. The total is
  // 4 because the row with no file counts too: the first call is (0, 4) and the last is (4, 4).
  const TableStudy s = Study(table, [&](size_t done, size_t total) {
    told.emplace_back(done, total);
    return true;
  });
  EXPECT_TRUE(s.table.empty());
  ASSERT_EQ(s.events.events.size(), 4u);
  EXPECT_TRUE(s.events.problems.empty());
  EXPECT_EQ(s.events.events[0].peak, pa.component);
  EXPECT_EQ(s.events.events[1].peak, pb.component);
  EXPECT_EQ(s.events.events[2].peak, pc.component);
  // A row without a file takes its peak straight from the ppv_mm_s column.
  EXPECT_EQ(s.events.events[3].peak, 11.2);
  // The event's path is the record's path joined to the table's folder, the same string `Copy`
  // returned.
  EXPECT_EQ(s.events.events[1].path, b);
  ASSERT_TRUE(s.law);
  EXPECT_EQ(s.law->n, 4);
  EXPECT_EQ(told.front(), (std::pair<size_t, size_t>{0, 4}));
  EXPECT_EQ(told.back(), (std::pair<size_t, size_t>{4, 4}));

  // The record loaded before is the one the state holds, whole.
  EXPECT_EQ(Etat.CheminEnregistrement, before.CheminEnregistrement);
  EXPECT_EQ(Etat.NomEnregistrement, before.NomEnregistrement);
  EXPECT_EQ(Etat.LigneEnTete, before.LigneEnTete);
  EXPECT_EQ(Etat.LigneEchantillonnage, before.LigneEchantillonnage);
  EXPECT_EQ(Etat.Sensibilite, before.Sensibilite);
  EXPECT_EQ(Etat.NumeroAppareil, before.NumeroAppareil);
  EXPECT_EQ(Etat.NumeroEnregistrement, before.NumeroEnregistrement);
  EXPECT_EQ(Etat.FrequenceEchantillonnage, before.FrequenceEchantillonnage);
  EXPECT_EQ(Etat.NombreEchantillons, before.NombreEchantillons);
  EXPECT_EQ(Etat.TailleFFT, before.TailleFFT);
  EXPECT_EQ(Etat.CoefVitesse, before.CoefVitesse);
  EXPECT_EQ(Etat.CoefAcoustique, before.CoefAcoustique);
  EXPECT_EQ(Etat.DefautsEnTete, before.DefautsEnTete);
  EXPECT_EQ(Etat.VoieAcoustique, before.VoieAcoustique);
  EXPECT_EQ(Etat.VoieRadiale, before.VoieRadiale);
  EXPECT_EQ(Etat.VoieVerticale, before.VoieVerticale);
  EXPECT_EQ(Etat.VoieTransverse, before.VoieTransverse);
  EXPECT_TRUE(Etat.SignalCharge);
  EXPECT_TRUE(Etat.FFTCalculee);
  EXPECT_EQ(Etat.TypeAffichage, VueSpectres);
}

TEST_F(TableStudyTest, RecordsThatCannotBeTrustedAreLeftOutWithTheirLine) {
  const std::string loaded = Copy("quarry_blast_1024hz.gvx");
  ChargeEnregistrement(loaded);
  // The loaded record's radial channel is kept so the test can check, after the study, that
  // reading bad records did not overwrite it.
  const TableauSignalsismique radial = Etat.VoieRadiale;
  gvxtest::EcritOctets(folder_ / "sensitivity.gvx",
                       gvxtest::Texte(gvxtest::Avec([](gvxtest::Modele& m) { m.sensibilite = "abc"; })));
  // The sampling line and the only sample line are replaced so that the reader refuses the record
  // with "Incorrect Signal".
  gvxtest::EcritOctets(folder_ / "empty.gvx", gvxtest::Texte(gvxtest::Avec([](gvxtest::Modele& m) {
                         m.echantillonnage = "0,0,1024,0";
                         m.echantillons = {"0,0,0,0"};
                       })));
  const std::string table = Table(
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "missing.gvx,100,10,\n"
      "sensitivity.gvx,100,10,\n"
      "empty.gvx,100,10,\n"
      ",120,30,11.2\n");
  const TableStudy s = Study(table);
  EXPECT_EQ(s.events.events.size(), 1u);
  // The three bad rows come back in line order (2, 3, 4), each as Unreadable, while the row with a
  // given ppv is the one event.
  ASSERT_EQ(s.events.problems.size(), 3u);
  const struct {
    int line;
    const char* words;
  } expected[] = {{2, "missing.gvx"}, {3, "header fields that do not convert"}, {4, "Incorrect Signal"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.events.problems[i].line, expected[i].line);
    EXPECT_NE(s.events.problems[i].text.find(expected[i].words), std::string::npos)
        << s.events.problems[i].text;
    EXPECT_EQ(s.events.problems[i].kind, ProblemKind::Unreadable);
  }
  // One usable event gives no law, and the fit step reports a single Refused problem instead.
  EXPECT_FALSE(s.law);
  ASSERT_EQ(s.fit.size(), 1u);
  EXPECT_EQ(s.fit[0].kind, ProblemKind::Refused);
  EXPECT_EQ(Etat.CheminEnregistrement, loaded);
  EXPECT_EQ(Etat.VoieRadiale, radial);
  // The loaded record had no fallbacks. An empty `DefautsEnTete` shows that reading
  // sensitivity.gvx left none of its fallbacks in the state.
  EXPECT_EQ(Etat.DefautsEnTete, "");
}

TEST_F(TableStudyTest, AStoppedReadingGivesNoLawAndKeepsTheRecord) {
  const std::string loaded = Copy("quarry_blast_1024hz.gvx");
  Copy("single_charge_1024hz.gvx");
  ChargeEnregistrement(loaded);
  const TableauSignalsismique radial = Etat.VoieRadiale;
  const std::string table = Table(
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "single_charge_1024hz.gvx,180,25,\n"
      ",120,30,11.2\n,400,80,2.6\n,260,50,4.9\n");
  // The callback returns false once done reaches 2, so reading stops. The events gathered so far
  // are kept, `stopped` is set and no law is fitted.
  const TableStudy s = Study(table, [](size_t done, size_t) { return done < 2; });
  EXPECT_TRUE(s.events.stopped);
  EXPECT_EQ(s.events.events.size(), 2u);
  EXPECT_FALSE(s.law);
  EXPECT_EQ(Etat.CheminEnregistrement, loaded);
  EXPECT_EQ(Etat.VoieRadiale, radial);
}

TEST_F(TableStudyTest, ATableThatCannotBeUsedSaysWhy) {
  // A table that cannot be opened throws `FileError`, whereas a table that opens but lacks a
  // column is reported as a Refused problem in `s.table`.
  EXPECT_THROW(Study((folder_ / "none.csv").string()), FileError);
  const TableStudy s = Study(Table("file,charge_kg\na.gvx,10\n"));
  ASSERT_EQ(s.table.size(), 1u);
  EXPECT_EQ(s.table[0].kind, ProblemKind::Refused);
  EXPECT_NE(s.table[0].text.find("distance_m"), std::string::npos) << s.table[0].text;
  EXPECT_TRUE(s.events.events.empty());
  EXPECT_FALSE(s.law);
}

// gvx reads the records as the window does, but names --lenient for a record
// whose fields fell back to defaults, or reads it with them and says so.
TEST_F(TableStudyTest, EachReadingOfARecordWithFallbacks) {
  gvxtest::EcritOctets(folder_ / "sensitivity.gvx",
                       gvxtest::Texte(gvxtest::Avec([](gvxtest::Modele& m) { m.sensibilite = "abc"; })));
  const std::string table = Table("file,distance_m,charge_kg,ppv_mm_s\n,120,30,11.2\nsensitivity.gvx,100,10,\n");
  const std::string record = (folder_ / "sensitivity.gvx").string();
  const struct {
    RecordReading reading;
    size_t events;
    const char* leftOut;  // the end of the row's problem; nullptr: none
  } cases[] = {
      {RecordReading::Window, 1, "(the window would load it with default values and zeros)"},
      {RecordReading::Strict, 1, "(the window would load it with default values and zeros); --lenient reads it so"},
      {RecordReading::Lenient, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reading));
    const TableStudy s = Study(table, {}, c.reading);
    EXPECT_EQ(s.events.events.size(), c.events);
    if (c.leftOut) {
      ASSERT_EQ(s.events.problems.size(), 1u);
      EXPECT_EQ(s.events.problems[0].line, 3);
      const std::string& text = s.events.problems[0].text;
      // The prefix length is record.size() + 9: the 8 characters of `Record "` plus the closing
      // quote.
      EXPECT_EQ(text.substr(0, record.size() + 9), "Record \"" + record + "\"");
      EXPECT_EQ(text.substr(text.size() - std::string(c.leftOut).size()), c.leftOut);
      EXPECT_TRUE(s.events.readNotes.empty());
    } else {
      EXPECT_TRUE(s.events.problems.empty());
      ASSERT_EQ(s.events.readNotes.size(), 1u);
      EXPECT_EQ(s.events.readNotes[0].line, 3);
      EXPECT_EQ(s.events.readNotes[0].kind, ProblemKind::Note);
      EXPECT_NE(s.events.readNotes[0].text.find("(read with default values and zeros: --lenient)"), std::string::npos);
    }
  }
}

// gvx sees the table before any record is read (to refuse an output over one
// of them), may stop there, and may give its own law.
TEST_F(TableStudyTest, ATableSeenBeforeItsRecordsAndALawGiven) {
  Copy("single_charge_1024hz.gvx");
  const std::string table = Table(
      "file;distance_m;charge_kg;ppv_mm_s\n"
      "single_charge_1024hz.gvx;180;25;\n"
      ";120;30;11,2\n;400;80;2,6\n");
  StudyRequest request;
  request.path = table;
  request.reading = RecordReading::Strict;
  size_t rows = 0, told = 0;
  // The hook sees the parsed table (3 rows) before any record is read. Returning false stops
  // there, so the progress callback is never called (`told` stays 0) and the study is marked
  // stopped.
  request.beforeRecords = [&](const BlastTable& t) {
    rows = t.rows.size();
    return false;
  };
  // `++told > 0` is always true, so this callback only counts its calls.
  TableStudy s = StudyTable(request, [&](size_t, size_t) { return ++told > 0; });
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(told, 0u);
  EXPECT_TRUE(s.events.stopped);
  EXPECT_FALSE(s.law);
  // The decimal commas are said about the table.
  ASSERT_EQ(s.table.size(), 1u);
  EXPECT_EQ(s.table[0].kind, ProblemKind::Note);

  // The second study runs without the hook and with a given law. All 3 rows are read, the law is
  // not fitted and the fit step has nothing to report.
  request.beforeRecords = nullptr;
  request.law = GivenLaw(1000, 1.6);
  s = StudyTable(request);
  EXPECT_EQ(s.events.events.size(), 3u);
  ASSERT_TRUE(s.law);
  EXPECT_FALSE(s.law->fitted);
  EXPECT_EQ(s.law->k, 1000);
  EXPECT_TRUE(s.fit.empty());
}

TEST(EventCells, NumbersAsGvxSitelawWritesThem) {
  BlastEvent e;
  e.distance = 220;
  e.charge = 45;
  // 220 / sqrt(45) = 220 / 6.708 = 32.796, shown as "32.80".
  e.scaledDistance = 220 / std::sqrt(45.0);
  e.peak = 4.6789;
  // 1140 x 32.796^-1.6 = 4.281.
  const SiteLaw law = GivenLaw(1140, 1.6);
  // With no file, the first cell says the peak was given in mm/s. Distance takes one decimal;
  // charge, scaled distance, peak and the law's prediction take two.
  EXPECT_EQ(CellsOf(e, law, PeakKind::Component),
            (EventCells{"(mm/s given)", "220.0", "45.00", "32.80", "4.68", "4.28", "-"}));
  e.file = "a.gvx";
  EXPECT_EQ(CellsOf(e, law, PeakKind::Component)[0], "a.gvx");
  // Values that would read as 0 get three significant digits; one beyond
  // the doubles is "-".
  e.charge = 1e-6;
  e.distance = 1e-12;
  EXPECT_EQ(CellsOf(e, law, PeakKind::Component)[2], "0.00000100");
  EXPECT_EQ(CellsOf(e, law, PeakKind::Component)[1], "1.00E-12");
  e.scaledDistance = 1e-300;
  EXPECT_EQ(CellsOf(e, law, PeakKind::Component)[5], "-");
}

TEST(DesignInput, TypedTargetsAndDistances) {
  const struct {
    char separator;
    const char* target;
    const char* distances;
    std::optional<double> wanted;
    std::vector<double> metres;
    const char* problem;  // words of the problem, or empty
  } cases[] = {
      {'.', "5", "150, 300", 5.0, {150, 300}, ""},
      {'.', " 2.5 ", "100;250.5  400", 2.5, {100, 250.5, 400}, ""},
      {',', "2,5", "100 ; 250,5", 2.5, {100, 250.5}, ""},
      {',', "2.5", "100", std::nullopt, {}, "target '2.5'"},
      {'.', "", "", std::nullopt, {}, ""},
      {'.', "5", "", 5.0, {}, ""},
      {'.', "0", "100", std::nullopt, {}, "target '0'"},
      {'.', "-3", "100", std::nullopt, {}, "target '-3'"},
      {'.', "5", "100, abc", 5.0, {}, "distance 'abc'"},
      {'.', "5", "100 0", 5.0, {}, "distance '0'"},
      {'.', "5", "1e999", 5.0, {}, "distance '1e999'"},
  };
  for (const auto& c : cases) {
    // The decimal separator is global state, so it is set for each case and reset after the loop
    // for later tests.
    SetDecimalSeparator(c.separator);
    // Cases show ',', ';' and blanks all separate distances. With a comma separator, "2.5" is
    // refused. An empty target is no value and no problem. A bad distance drops every distance but
    // keeps the target.
    const DesignInput in = ParseDesignInput(c.target, c.distances);
    SCOPED_TRACE(std::string(c.target) + " | " + c.distances);
    EXPECT_EQ(in.target, c.wanted);
    EXPECT_EQ(in.distances, c.metres);
    // A case with problem words expects exactly one BadValue problem containing them.
    if (*c.problem) {
      ASSERT_EQ(in.problems.size(), 1u);
      EXPECT_EQ(in.problems[0].kind, ProblemKind::BadValue);
      EXPECT_NE(in.problems[0].text.find(c.problem), std::string::npos) << in.problems[0].text;
    } else {
      EXPECT_TRUE(in.problems.empty());
    }
  }
  ResetDecimalSeparator();
}

TEST(DesignInput, RowCells) {
  DesignRow r;
  r.distance = 150;
  r.charge50 = 19.2849;
  r.chargeBound = 13.21;
  r.extrapolated = true;
  // Distance and both charges take one decimal (19.2849 gives "19.3", 13.21 gives "13.2"), and a
  // true extrapolated flag gives the word "extrapolated".
  EXPECT_EQ(CellsOf(r), (DesignCells{"150.0", "19.3", "13.2", "extrapolated"}));
  // An empty bound and an empty extrapolated flag each leave their cells empty.
  r.chargeBound.reset();
  r.extrapolated.reset();
  EXPECT_EQ(CellsOf(r), (DesignCells{"150.0", "19.3", "", ""}));
}
