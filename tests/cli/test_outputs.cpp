// Where gvx render, report and list write: never over one of their inputs,
// through a link to its target, into a device, a FIFO or standard output
// without replacing it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using gvxtest::FileText;
using gvxtest::ShellQuote;

namespace {

using gvxtest::Variable;

// One command writing one output: the arguments around the output path, and
// the first bytes of what it writes.
struct Commande {
  const char* nom;
  const char* magique;
  std::function<std::vector<std::string>(const std::string& sortie)> args;
};

struct Execution {
  int statut = -1;
  std::string out, err;
};

class GvxOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = Variable("GVX_BIN").string();
    if (bin_.empty() || !fs::exists(bin_)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    const fs::path exemples = Variable("GVX_EXAMPLES");
    if (!fs::exists(exemples / "quarry_blast_1024hz.gvx")) GTEST_SKIP() << "example records not found";
    std::string modele = (fs::temp_directory_path() / "gvx-outputs-XXXXXX").string();
    racine_ = ::mkdtemp(modele.data());
    dossier_ = racine_ / "records";
    fs::create_directory(dossier_);
    fs::create_directory(racine_ / "out");
    fs::copy_file(exemples / "quarry_blast_1024hz.gvx", dossier_ / "t.gvx");
    fs::copy_file(exemples / "sequence.txt", racine_ / "sequence.txt");
    std::ofstream(racine_ / "memo.txt") << "Sensor Location : north gate\r\n";
  }
  void TearDown() override {
    std::error_code ec;
    if (!racine_.empty()) fs::remove_all(racine_, ec);
  }

  std::string Chemin(const std::string& nom) const { return (racine_ / nom).string(); }
  std::string Record() const { return (dossier_ / "t.gvx").string(); }

  // The three commands, each with the record, the firing sequence and the memo
  // among its inputs where it takes them.
  std::vector<Commande> Commandes() const {
    const std::string rec = Record(), seq = Chemin("sequence.txt"), memo = Chemin("memo.txt"),
                      out = Chemin("out"), dossier = dossier_.string();
    return {
        {"render", "\x89PNG",
         [=](const std::string& s) {
           return std::vector<std::string>{rec, "--view", "raw", "--size", "200x150", "--simulate", seq,
                                           "--out", out, "--png", s};
         }},
        {"report", "%PDF",
         [=](const std::string& s) {
           return std::vector<std::string>{rec, "--view", "raw", "--dpi", "72", "--simulate", seq, "--memo", memo,
                                           "--out", out, "--pdf", s};
         }},
        {"list", "PK\x03\x04",
         [=](const std::string& s) { return std::vector<std::string>{dossier, "--xlsx", s}; }},
    };
  }

  // Runs `gvx SUB ARGS...` through the shell; `avant` and `apres` are shell
  // text around it (a reader of a FIFO, a pipe into a file).
  Execution Lance(const std::string& sub, const std::vector<std::string>& args, const std::string& avant = "",
                  const std::string& apres = "") {
    std::string cmd = "cd " + ShellQuote(racine_.string()) + " && " + avant + "{ LC_ALL=C QT_QPA_PLATFORM=offscreen " +
                      ShellQuote(bin_) + " " + sub;
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    cmd += " 2>.err; echo $? >.status; }";
    if (apres.rfind(" |", 0) != 0) cmd += " >.out";
    cmd += apres;
    std::system(cmd.c_str());
    Execution e;
    const std::string s = FileText(racine_ / ".status");
    e.statut = s.empty() ? -1 : std::atoi(s.c_str());
    e.out = FileText(racine_ / ".out");
    e.err = FileText(racine_ / ".err");
    return e;
  }

  std::string bin_;
  fs::path racine_, dossier_;
};

bool Commence(const std::string& octets, const char* magique) {
  return octets.rfind(magique, 0) == 0;
}

}  // namespace

// An output that is one of the command's inputs is refused before anything is
// written (status 2), by path or through a link, and the input stays whole.
TEST_F(GvxOutputs, AnInputIsNeverAnOutput) {
  fs::create_symlink(Record(), racine_ / "lien.gvx");
  const struct {
    const char* entree;
    std::string chemin, sortie;
    std::vector<const char*> commandes;
  } cas[] = {
      {"record", Record(), Record(), {"render", "report", "list"}},
      {"record", Record(), Chemin("lien.gvx"), {"render", "report", "list"}},
      {"record", Record(), Chemin("records/../records/t.gvx"), {"render", "report", "list"}},
      {"firing sequence", Chemin("sequence.txt"), Chemin("sequence.txt"), {"render", "report"}},
      {"memo", Chemin("memo.txt"), "memo.txt", {"report"}},
  };
  for (const auto& c : cas) {
    for (const Commande& commande : Commandes()) {
      if (std::find_if(c.commandes.begin(), c.commandes.end(),
                       [&](const char* n) { return std::string(n) == commande.nom; }) == c.commandes.end())
        continue;
      SCOPED_TRACE(std::string(commande.nom) + " over the " + c.entree + " as " + c.sortie);
      const std::string avant = FileText(c.chemin);
      const Execution e = Lance(commande.nom, commande.args(c.sortie));
      EXPECT_EQ(e.statut, 2) << e.err;
      EXPECT_NE(e.err.find(std::string("is the same file as the ") + c.entree), std::string::npos) << e.err;
      EXPECT_EQ(FileText(c.chemin), avant);
      EXPECT_TRUE(fs::is_symlink(racine_ / "lien.gvx"));
      EXPECT_TRUE(fs::is_empty(racine_ / "out"));
    }
  }
}

// A link is written through to its target, atomically there, and stays a
// link; a FIFO, a device, "-" and a link like /dev/stdout into a pipe are
// written directly and never replaced.
TEST_F(GvxOutputs, LinksDevicesPipesAndStandardOutput) {
  const bool peripherique =
      ::mknod((racine_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
      [&] {
        const int fd = ::open((racine_ / "null").c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
      }();
  if (!peripherique) std::printf("the device row is skipped: no device node can be made here\n");
  for (const Commande& commande : Commandes()) {
    SCOPED_TRACE(commande.nom);
    const std::string rec = FileText(Record());
    for (const char* cible : {"cible", "ancienne"}) {
      // A dangling link makes its target; a link to a file replaces that file's content.
      SCOPED_TRACE(cible);
      fs::remove(racine_ / "cibles" / cible);
      fs::create_directories(racine_ / "cibles");
      if (std::string(cible) == "ancienne") std::ofstream(racine_ / "cibles" / cible) << "old";
      fs::remove(racine_ / "lien");
      fs::create_symlink(fs::path("cibles") / cible, racine_ / "lien");
      const Execution e = Lance(commande.nom, commande.args("lien"));
      EXPECT_EQ(e.statut, 0) << e.err;
      EXPECT_TRUE(fs::is_symlink(racine_ / "lien"));
      EXPECT_TRUE(Commence(FileText(racine_ / "cibles" / cible), commande.magique));
      for (const auto& f : fs::directory_iterator(racine_ / "cibles"))
        EXPECT_EQ(f.path().filename().string().find(".tmp-"), std::string::npos) << f.path();
    }
    {
      SCOPED_TRACE("FIFO");
      fs::remove(racine_ / "fifo");
      ASSERT_EQ(::mkfifo((racine_ / "fifo").c_str(), 0600), 0);
      // The reader gives up after a while only if the output never comes.
      const Execution e = Lance(commande.nom, commande.args("fifo"), "{ timeout 60 cat fifo > lu & } && ", "; wait");
      EXPECT_EQ(e.statut, 0) << e.err;
      EXPECT_TRUE(fs::is_fifo(racine_ / "fifo"));
      EXPECT_TRUE(Commence(FileText(racine_ / "lu"), commande.magique));
    }
    if (peripherique) {
      SCOPED_TRACE("device");
      const Execution e = Lance(commande.nom, commande.args("null"));
      EXPECT_EQ(e.statut, 0) << e.err;
      EXPECT_TRUE(fs::is_character_file(racine_ / "null"));
    }
    {
      SCOPED_TRACE("-");
      const Execution e = Lance(commande.nom, commande.args("-"));
      EXPECT_EQ(e.statut, 0) << e.err;
      EXPECT_TRUE(Commence(e.out, commande.magique));
      EXPECT_FALSE(fs::exists(racine_ / "-"));
    }
    {
      // /dev/stdout's own kind of link, made here: a fault must not replace the system's.
      SCOPED_TRACE("a link to /proc/self/fd/1, into a pipe");
      if (!fs::is_symlink(racine_ / "stdout")) fs::create_symlink("/proc/self/fd/1", racine_ / "stdout");
      const Execution e = Lance(commande.nom, commande.args("stdout"), "", " | cat > tube");
      EXPECT_EQ(e.statut, 0) << e.err;
      EXPECT_TRUE(Commence(FileText(racine_ / "tube"), commande.magique));
    }
    EXPECT_EQ(FileText(Record()), rec);
  }
}

// A derived file named like the firing sequence (tsimule.gvx for t.gvx) would
// replace it: the command that writes it fails, named, and the sequence stays.
TEST_F(GvxOutputs, ADerivedFileNeverReplacesTheFiringSequence) {
  fs::copy_file(racine_ / "sequence.txt", dossier_ / "tsimule.gvx");
  fs::copy_file(Record(), dossier_ / "u.gvx");
  const std::string avant = FileText(dossier_ / "tsimule.gvx");
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    const Execution e = Lance("analyse", {"-j", jobs, "--spectrum", "--simulate", (dossier_ / "tsimule.gvx").string(),
                                          Record(), (dossier_ / "u.gvx").string()});
    EXPECT_EQ(e.statut, 1);
    EXPECT_NE(e.err.find("it is the input"), std::string::npos) << e.err;
    EXPECT_EQ(FileText(dossier_ / "tsimule.gvx"), avant);
    EXPECT_TRUE(fs::exists(dossier_ / "tFFT.csv"));
    EXPECT_TRUE(fs::exists(dossier_ / "usimule.gvx"));
  }
}

namespace {

// Every writer of a file: the command, its arguments given the file, and the
// first bytes of what it writes. Analyse names its files itself, in "out".
struct Ecrivain {
  const char* nom;
  const char* commande;
  const char* magique;
  std::function<std::vector<std::string>(const std::string& fichier)> args;
  const char* fichierImpose = nullptr;  // the file the command names itself
};

}  // namespace

class GvxWriters : public GvxOutputs {
 protected:
  void SetUp() override {
    GvxOutputs::SetUp();
    if (IsSkipped()) return;
    std::ofstream(racine_ / "blasts.csv") << "file,distance_m,charge_kg,ppv_mm_s\n,120,30,11.2\n,200,30,5.1\n,300,30,2.1\n";
  }

  std::vector<Ecrivain> Ecrivains() const {
    const std::string rec = Record(), seq = Chemin("sequence.txt"), memo = Chemin("memo.txt"), out = Chemin("out"),
                      dossier = dossier_.string(), table = Chemin("blasts.csv");
    auto simule = [=](const char* option) {
      return [=](const std::string& f) {
        return std::vector<std::string>{rec, "--sequence", seq, "--trials", "50", option, f};
      };
    };
    auto loi = [=](const char* option) {
      return [=](const std::string& f) { return std::vector<std::string>{table, option, f}; };
    };
    return {
        {"render --png", "render", "\x89PNG",
         [=](const std::string& f) {
           return std::vector<std::string>{rec, "--view", "raw", "--size", "400x300", "--out", out, "--png", f};
         }},
        // At 150 dpi the page's bytes leave in several writes, not one.
        {"report --pdf", "report", "%PDF",
         [=](const std::string& f) {
           return std::vector<std::string>{rec, "--view", "raw", "--dpi", "150", "--memo", memo, "--out", out, "--pdf", f};
         }},
        {"list --xlsx", "list", "PK\x03\x04",
         [=](const std::string& f) { return std::vector<std::string>{dossier, "--xlsx", f}; }},
        {"sitelaw --png", "sitelaw", "\x89PNG", loi("--png")},
        {"sitelaw --pdf", "sitelaw", "%PDF", loi("--pdf")},
        {"simulate --png", "simulate", "\x89PNG", simule("--png")},
        {"simulate --pdf", "simulate", "%PDF", simule("--pdf")},
        {"analyse --spectrum", "analyse", "",
         [=](const std::string&) { return std::vector<std::string>{"--spectrum", "--out", out, rec}; }, "out/tFFT.csv"},
        {"analyse --weighting", "analyse", "",
         [=](const std::string&) { return std::vector<std::string>{"--weighting", "--out", out, rec}; },
         "out/tpondere.gvx"},
    };
  }

  // No temporary of an output left anywhere under the scratch folder.
  void AucunTemporaire() const {
    for (const auto& f : fs::recursive_directory_iterator(racine_))
      EXPECT_EQ(f.path().filename().string().find(".tmp-"), std::string::npos) << f.path();
  }
};

// A write cut short (here by a file-size limit, as a full disk cuts it) fails
// with status 1 and leaves the earlier file as it was, its mode too, and no
// temporary.
TEST_F(GvxWriters, AShortWriteLeavesTheEarlierFile) {
  for (const Ecrivain& e : Ecrivains()) {
    SCOPED_TRACE(e.nom);
    const std::string fichier = e.fichierImpose ? e.fichierImpose : "cible";
    std::ofstream(racine_ / fichier) << "earlier";
    ::chmod((racine_ / fichier).c_str(), 0600);
    // A write past the limit fails with EFBIG instead of ending the process.
    const Execution x = Lance(e.commande, e.args(fichier), "trap '' XFSZ; ulimit -f 2 && ");
    EXPECT_EQ(x.statut, 1) << x.err;
    EXPECT_EQ(FileText(racine_ / fichier), "earlier");
    EXPECT_EQ(fs::status(racine_ / fichier).permissions(), fs::perms(0600));
    AucunTemporaire();
    fs::remove(racine_ / fichier);
  }
  // CSV on standard output (here more than the limit allows) fails alike.
  const Execution x = Lance("analyse", {"--vf", Record()}, "trap '' XFSZ; ulimit -f 2 && ");
  EXPECT_EQ(x.statut, 1);
  EXPECT_NE(x.err.find("cannot write to standard output"), std::string::npos) << x.err;
}

// A file replaced whole keeps its permission bits and, where the process may
// give it, its owner; a new file gets those the umask gives.
TEST_F(GvxWriters, AReplacedFileKeepsItsModeANewOneFollowsTheUmask) {
  const bool root = ::geteuid() == 0;
  for (const Ecrivain& e : Ecrivains()) {
    SCOPED_TRACE(e.nom);
    const std::string fichier = e.fichierImpose ? e.fichierImpose : "cible";
    const fs::path p = racine_ / fichier;
    for (const mode_t mode : {0600, 0640, 0604}) {
      SCOPED_TRACE(mode);
      std::ofstream(p) << "earlier";
      ::chmod(p.c_str(), mode);
      if (root) { ASSERT_EQ(::chown(p.c_str(), 1234, 4321), 0); }
      const Execution x = Lance(e.commande, e.args(fichier), "umask 022 && ");
      EXPECT_EQ(x.statut, 0) << x.err;
      EXPECT_TRUE(Commence(FileText(p), e.magique));
      EXPECT_NE(FileText(p), "earlier");
      struct stat st {};
      ASSERT_EQ(::stat(p.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
      if (root) { EXPECT_EQ(st.st_uid, 1234u); }
      if (root) { EXPECT_EQ(st.st_gid, 4321u); }
    }
    fs::remove(p);
    const Execution x = Lance(e.commande, e.args(fichier), "umask 027 && ");
    EXPECT_EQ(x.statut, 0) << x.err;
    EXPECT_EQ(fs::status(p).permissions(), fs::perms(0640));
    fs::remove(p);
    AucunTemporaire();
  }
}

// A picture sent to standard output is all that standard output carries: the
// text of the command goes to standard error.
TEST_F(GvxWriters, APictureOnStandardOutputIsAloneThere) {
  for (const Ecrivain& e : Ecrivains()) {
    if (e.fichierImpose || std::string(e.commande) == "list") continue;
    SCOPED_TRACE(e.nom);
    const Execution x = Lance(e.commande, e.args("-"));
    EXPECT_EQ(x.statut, 0) << x.err;
    const bool png = std::string(e.magique) == "\x89PNG";
    EXPECT_TRUE(Commence(x.out, e.magique));
    // The very end of the file: PNG's closing chunk, PDF's end-of-file mark.
    const std::string fin = png ? std::string("IEND\xAE\x42\x60\x82") : std::string("%%EOF\n");
    EXPECT_EQ(x.out.size() >= fin.size() ? x.out.substr(x.out.size() - fin.size()) : x.out, fin);
    if (std::string(e.commande) == "sitelaw") { EXPECT_NE(x.err.find("Site law of 3 events"), std::string::npos) << x.err; }
    if (std::string(e.commande) == "simulate") { EXPECT_NE(x.err.find("PPV"), std::string::npos) << x.err; }
  }
}

// A workbook sent to a FIFO is made in memory: an export interrupted while
// it waits for a reader leaves no file, in the FIFO's folder or in the
// temporary folder.
TEST_F(GvxWriters, AnInterruptedWorkbookLeavesNothing) {
  fs::create_directory(racine_ / "tmp");
  ASSERT_EQ(::mkfifo((racine_ / "fifo").c_str(), 0600), 0);
  const auto avant = [&] {
    std::vector<std::string> noms;
    for (const auto& f : fs::recursive_directory_iterator(racine_)) noms.push_back(f.path().string());
    std::sort(noms.begin(), noms.end());
    return noms;
  };
  const auto liste = avant();
  // Ended by a signal while it waits for a reader that never comes.
  const gvxtest::ProgramRun x = gvxtest::RunProgram(
      "cd " + ShellQuote(racine_.string()) + " && TMPDIR=" + ShellQuote((racine_ / "tmp").string()) +
          " timeout -s TERM 3 " + ShellQuote(bin_) + " list",
      {dossier_.string(), "--xlsx", "fifo"}, racine_);
  EXPECT_EQ(x.status, 124) << x.err;
  EXPECT_EQ(avant(), liste);
}
