// gvx render: every view kind of an example record into a PNG, options and errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using gvxtest::Noms;
using gvxtest::Variable;

// Outcome of one gvx render run: the exit status and the captured stdout and stderr. The status
// starts at -1, which matches none of the 0, 1 or 2 that the tests expect.
struct Resultat {
  int statut = -1;
  std::string out, err;
};

using gvxtest::ShellQuote;
std::string Contenu(const fs::path& p) { return gvxtest::FileText(p); }

// Reads the four bytes from s[at] as one big-endian number, so bytes 00 00 02 DC give 732. The
// cast to unsigned char keeps bytes above 0x7F from sign-extending into the high bits. It needs at
// + 4 <= s.size(), and TaillePng checks that first.
uint32_t BigEndian(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(s[at + k]);
  return v;
}

// Width and height from the IHDR chunk, or 0x0 when the file is no PNG.
std::pair<uint32_t, uint32_t> TaillePng(const fs::path& p) {
  const std::string s = Contenu(p);
  // A PNG opens with its 8-byte signature, then the first chunk's 4-byte length and its type
  // "IHDR" at offset 12. The width sits at 16 and the height at 20, so 24 bytes are the least to
  // read. A {0, 0} result makes any size check fail without reading out of range.
  if (s.size() < 24 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0) return {0, 0};
  return {BigEndian(s, 16), BigEndian(s, 20)};
}

// Each test gets the gvx binary, the example folder and a fresh temporary folder, which is the
// working folder of every run and is removed after the test. A missing binary, missing examples or
// a failed render probe skips the test.
class GvxRender : public ::testing::Test {
 protected:
  fs::path dossier, exemples;
  std::string bin;

  void SetUp() override {
    std::error_code ec;
    // GVX_BIN wins. Otherwise gvx is looked for at cli/gvx two levels above this test executable,
    // so build/tests/x gives build/cli/gvx. The error_code keeps an unreadable /proc link from
    // throwing.
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path b = Variable("GVX_BIN");
    if (b.empty() && !ec) b = exe.parent_path().parent_path() / "cli" / "gvx";
    if (b.empty() || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin = b.string();
    exemples = Variable("GVX_EXAMPLES");
    // Without GVX_EXAMPLES, the examples folder is taken to sit three levels above this source
    // file, beside tests/.
    if (exemples.empty()) exemples = fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
    if (exemples.empty() || !fs::exists(exemples / "quarry_blast_1024hz.gvx"))
      GTEST_SKIP() << "example records not found (GVX_EXAMPLES)";
    // mkdtemp replaces the XXXXXX inside the buffer itself, so it is given the string's writable
    // data.
    std::string modele = (fs::temp_directory_path() / "gvx-render-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
    // A probe run: if render --help does not exit 0, the test is skipped.
    if (Lance({"--help"}).statut != 0) GTEST_SKIP() << "gvx built without render";
  }
  void TearDown() override {
    std::error_code ec;
    // dossier stays empty when SetUp skipped before creating it. The error_code keeps a cleanup
    // failure from throwing in TearDown.
    if (!dossier.empty()) fs::remove_all(dossier, ec);
  }

  // Runs "LC_ALL=<locale> gvx render" with the given arguments inside dossier, quoting each part
  // for the shell. The default C locale fixes the decimal point, so messages and labels compare as
  // plain text.
  Resultat Lance(const std::vector<std::string>& args, const std::string& locale = "C") {
    const std::string cmd = "LC_ALL=" + ShellQuote(locale) + " " + ShellQuote(bin) + " render";
    const gvxtest::ProgramRun r = gvxtest::RunProgram(cmd, args, dossier);
    return Resultat{r.status, r.out, r.err};
  }

  // Full path of an example record, so that runs started from dossier still find it.
  std::string Exemple(const char* nom) const { return (exemples / nom).string(); }
};

}  // namespace

TEST_F(GvxRender, EveryViewKindOfAnExampleRecord) {
  // Names in the examples folder before the runs, used below to show that no run wrote beside the
  // records.
  const auto avant = Noms(exemples);
  const char* vues[] = {"raw", "vf", "spectrum", "weighted", "filtered", "acceleration", "displacement", "simulated"};
  for (const char* vue : vues) {
    SCOPED_TRACE(vue);
    const fs::path png = dossier / (std::string(vue) + ".png");
    // --simulate is passed to every view alike. Only the simulated view requires it (see
    // ErrorsLeaveNoImage), and every other view must still exit 0 with it present.
    const Resultat r = Lance({Exemple("quarry_blast_1024hz.gvx"), "--view", vue, "--png", png.string(), "--out",
                              dossier.string(), "--simulate", Exemple("sequence.txt")});
    EXPECT_EQ(r.statut, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Without --size, every view draws 732 by 594 pixels.
    EXPECT_EQ(TaillePng(png), (std::pair<uint32_t, uint32_t>{732, 594}));
    // Four or six traces with their labels: far more than a blank picture holds.
    EXPECT_GT(fs::file_size(png), 6000u);
  }
  // The commands' files went into --out, none next to the example records.
  EXPECT_EQ(Noms(exemples), avant);
  // Each expected name is the record's stem followed by a suffix. A missing name prints itself in
  // the failure.
  const auto sortie = Noms(dossier);
  for (const char* f : {"quarry_blast_1024hzFFT.csv", "quarry_blast_1024hzpondere.gvx",
                        "quarry_blast_1024hzfiltre130Hz.gvx", "quarry_blast_1024hzacceleration.gvx",
                        "quarry_blast_1024hzdeplacement.gvx", "quarry_blast_1024hzsimule.gvx"})
    EXPECT_TRUE(sortie.count(f)) << f;
  // No name containing ".tmp" may remain, so every temporary written on the way was renamed or
  // removed.
  for (const auto& n : sortie) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

TEST_F(GvxRender, SizeAndTimeWindow) {
  const fs::path a = dossier / "a.png", b = dossier / "b.png", c = dossier / "c.png", d = dossier / "d.png";
  const std::string rec = Exemple("tunnel_blast_accel_4096hz.gvx");
  // --size WxH sets the exact pixel size, which is read back from the PNG header.
  ASSERT_EQ(Lance({rec, "--view", "raw", "--png", a.string(), "--size", "900x400"}).statut, 0);
  EXPECT_EQ(TaillePng(a), (std::pair<uint32_t, uint32_t>{900, 400}));
  const std::vector<std::string> fenetre = {"--size", "900x400", "--tmin", "0.5", "--tmax", "2"};
  // Appends the shared size and window options to a copy of args, so every call gets the same
  // window.
  auto avec = [&](std::vector<std::string> args) {
    args.insert(args.end(), fenetre.begin(), fenetre.end());
    return args;
  };
  // A view may be named by number. With the 0.5 to 2 s window, its picture must differ from a,
  // which shows the whole record.
  ASSERT_EQ(Lance(avec({rec, "--view", "1", "--png", b.string()})).statut, 0);
  EXPECT_TRUE(Contenu(a) != Contenu(b));
  // Under a comma locale the labels change, and a point on the command line is still a time.
  ASSERT_EQ(Lance(avec({rec, "--view", "raw", "--png", c.string()}), "fr_FR.UTF-8").statut, 0);
  // d writes the start as "0,5". c and d must be byte-identical, so both separators give the same
  // time under this locale.
  ASSERT_EQ(Lance({rec, "--view", "raw", "--png", d.string(), "--size", "900x400", "--tmin", "0,5", "--tmax", "2"},
                  "fr_FR.UTF-8")
                .statut,
            0);
  EXPECT_TRUE(Contenu(c) == Contenu(d));
  // b was drawn in the C locale, so its labels differ from c's at least in their separator.
  EXPECT_TRUE(Contenu(b) != Contenu(c));
}

TEST_F(GvxRender, ErrorsLeaveNoImage) {
  const fs::path png = dossier / "v.png";
  const std::string rec = Exemple("quarry_blast_1024hz.gvx");
  {
    // v.png holds "old" so that each failing run can be shown to leave an earlier image unchanged.
    // The stream closes before any run.
    std::ofstream(png) << "old";
  }
  // One refused run: its arguments, its exit status (1 for a record that cannot be read, 2 for a
  // bad option) and a piece of its stderr.
  struct Cas {
    std::vector<std::string> args;
    int statut;
    std::string message;
  };
  // A PNG path under a missing folder and one under the regular file v.png both fail with "does
  // not exist". The window cases use the record's 0 to 4 s: a reversed window, one wholly after
  // the end, a start past the end, and one wholly before the start.
  const Cas cas[] = {
      {{rec, "--view", "weighted", "--png", png.string(), "--tmin", "abc", "--out", dossier.string()}, 2, "'abc'"},
      {{(dossier / "missing.gvx").string(), "--view", "raw", "--png", png.string()}, 1, "missing.gvx"},
      {{rec, "--view", "filtered", "--png", png.string(), "--filter", "a", "30", "--out", dossier.string()}, 2,
       "'a'"},
      {{rec, "--view", "weighted", "--png", (dossier / "no" / "x.png").string(), "--out", dossier.string()}, 2,
       "does not exist"},
      {{rec, "--view", "raw", "--png", (dossier / "v.png" / "x.png").string()}, 2, "does not exist"},
      {{rec, "--view", "simulated", "--png", png.string()}, 2, "--simulate"},
      {{rec, "--view", "sideways", "--png", png.string()}, 2, "unknown view 'sideways'"},
      {{rec, "--view", "raw"}, 2, "--png is required"},
      {{rec, "--view", "raw", "--png", png.string(), "--size", "0x10"}, 2, "--size"},
      {{"--view", "raw", "--png", png.string()}, 2, "no record given"},
      // A window the traces would replace by the whole record (4 s long).
      {{rec, "--view", "weighted", "--png", png.string(), "--tmin", "2", "--tmax", "1", "--out", dossier.string()}, 2,
       "the time window 2 to 1 s does not end after it starts"},
      {{rec, "--view", "weighted", "--png", png.string(), "--tmin", "5", "--tmax", "6", "--out", dossier.string()}, 2,
       "lies outside the record (0 to 4.000 s)"},
      {{rec, "--view", "raw", "--png", png.string(), "--tmin", "7"}, 2, "lies outside the record"},
      {{rec, "--view", "raw", "--png", png.string(), "--tmin", "-2", "--tmax", "-1"}, 2, "lies outside the record"},
  };
  // Each case must give its status and its message, and must leave v.png holding "old".
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    const Resultat r = Lance(c.args);
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Contenu(png), "old");
  }
  // Bad options were refused before any command wrote its files.
  for (const auto& e : fs::directory_iterator(dossier)) EXPECT_EQ(e.path().filename(), "v.png");
  // --help alone succeeds and prints the usage on stdout.
  const Resultat h = Lance({"--help"});
  EXPECT_EQ(h.statut, 0);
  EXPECT_NE(h.out.find("usage: gvx render"), std::string::npos);
}

// The compliance view: a chart for every velocity rule; --standard required
// by it and refused by the other views, an airblast rule refused (status 2,
// before anything is written); a record the rule cannot check: its message,
// status 1.
TEST_F(GvxRender, ComplianceChartOfEachVelocityRule) {
  // Eleven rules, each charted at --distance 300. The distance rule needs that option, and the
  // other rules must still accept it.
  const std::string rec = Exemple("quarry_blast_1024hz.gvx");
  for (const char* rule : {"fr1994", "din4150-3-line1", "din4150-3-line2", "din4150-3-line3", "30cfr816.67-distance",
                           "sn640312a-normal", "bs7385-2-line1", "bs7385-2-line2", "usbm-ri8507-drywall",
                           "usbm-ri8507-plaster", "as2187.2-comfort"}) {
    SCOPED_TRACE(rule);
    const fs::path png = dossier / (std::string(rule) + ".png");
    const Resultat r = Lance({rec, "--view", "compliance", "--standard", rule, "--distance", "300", "--png",
                              png.string()});
    EXPECT_EQ(r.statut, 0) << r.err;
    EXPECT_EQ(TaillePng(png), (std::pair<uint32_t, uint32_t>{732, 594}));
  }
  const fs::path png = dossier / "c.png";
  {
    // c.png holds "old" so that each refused run below can be shown to leave it unchanged.
    std::ofstream(png) << "old";
  }
  struct Cas {
    std::vector<std::string> args;
    int statut;
    std::string message;
  };
  // --view 9 draws the compliance view's own message, so that number selects the compliance view.
  // The tunnel record holds accelerations, which fr1994 cannot check, so it gives status 1 and a
  // message naming equipment 106.
  const Cas cas[] = {
      {{rec, "--view", "raw", "--standard", "fr1994", "--png", png.string()}, 2,
       "--standard, --distance and --microphone are for the compliance view only"},
      {{rec, "--view", "9", "--png", png.string()}, 2, "the compliance view needs --standard RULE"},
      {{rec, "--view", "compliance", "--standard", "30cfr816.67-airblast", "--microphone", "2", "--png", png.string()},
       2, "rule 30cfr816.67-airblast limits the air overpressure: it has no compliance chart"},
      {{rec, "--view", "compliance", "--standard", "din", "--png", png.string()}, 2, "no rule named 'din'"},
      {{rec, "--view", "compliance", "--standard", "30cfr816.67-distance", "--png", png.string()}, 2,
       "needs --distance"},
      {{rec, "--view", "compliance", "--standard", "fr1994", "--distance", "far", "--png", png.string()}, 2,
       "--distance needs a number, not 'far'"},
      {{Exemple("tunnel_blast_accel_4096hz.gvx"), "--view", "compliance", "--standard", "fr1994", "--png",
        png.string()},
       1, "the motion channels of equipment 106 hold accelerations (mg), and rule fr1994 limits velocities"},
  };
  // The same checks as for the other views' errors: the status, the message, and c.png untouched.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    const Resultat r = Lance(c.args);
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Contenu(png), "old");
  }
}
