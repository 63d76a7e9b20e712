#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/TempFile.h"

namespace fs = std::filesystem;

// Temporary files of atomic writes: new, exclusive, unpredictable, with the
// permissions of an ordinary new file.
TEST(CreateTemporary, NewUnpredictableExclusiveFiles) {
  std::string modele = (fs::temp_directory_path() / "gvx-temp-XXXXXX").string();
  const fs::path dossier = ::mkdtemp(modele.data());
  const std::string cible = (dossier / "tir12FFT.csv").string();
  const mode_t masque = ::umask(022);
  std::set<std::string> noms;
  for (int k = 0; k < 50; ++k) {
    std::string nom;
    const int fd = gvx::CreateTemporary(cible, nom);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(nom.rfind(cible + ".tmp-", 0), 0u) << nom;
    EXPECT_GE(nom.size(), cible.size() + 5 + 12);
    struct stat st {};
    ASSERT_EQ(::lstat(nom.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    noms.insert(nom);
  }
  ::umask(masque);
  EXPECT_EQ(noms.size(), 50u);
  // A folder that cannot hold it: -1 and the system's reason.
  std::string nom = "x";
  EXPECT_EQ(gvx::CreateTemporary((dossier / "missing" / "f").string(), nom), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(nom.empty());
  // Once a write succeeded, only the temporaries of that target go.
  for (const char* n : {"tir12FFT.csv.tmp-short", "other.csv.tmp-abcdefghijkl", "tir12FFT.csv.tmp-abcdefghij-!"})
    std::ofstream(dossier / n) << "keep";
  fs::create_directory(dossier / "tir12FFT.csv.tmp-ABCDEFGHIJKL");
  gvx::RemoveAbandonedTemporaries(cible);
  std::set<std::string> restent;
  for (const auto& e : fs::directory_iterator(dossier)) restent.insert(e.path().filename().string());
  EXPECT_EQ(restent, (std::set<std::string>{"tir12FFT.csv.tmp-short", "other.csv.tmp-abcdefghijkl",
                                            "tir12FFT.csv.tmp-abcdefghij-!", "tir12FFT.csv.tmp-ABCDEFGHIJKL"}));
  fs::remove_all(dossier);
}

namespace {

fs::path NouveauDossier() {
  std::string modele = (fs::temp_directory_path() / "gvx-sortie-XXXXXX").string();
  return ::mkdtemp(modele.data());
}

std::string Lit(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool EcritEtFinit(const std::string& chemin, const std::string& texte, gvx::Output& s) {
  if (!gvx::OpenOutput(chemin, s)) return false;
  if (::write(s.fd, texte.data(), texte.size()) != static_cast<ssize_t>(texte.size())) return false;
  return gvx::FinishOutput(s);
}

}  // namespace

// A chain of links is written at its last target, atomically there, and
// every link stays; a link loop is refused rather than replaced; a FIFO is
// written directly.
TEST(Output, LinksAreFollowedFifosWrittenDirectly) {
  const fs::path d = NouveauDossier();
  fs::create_directories(d / "a");
  fs::create_directories(d / "b");
  std::ofstream(d / "a" / "cible") << "old";
  fs::create_symlink("l2", d / "l1");
  fs::create_symlink("a/cible", d / "l2");
  gvx::Output s;
  ASSERT_TRUE(EcritEtFinit((d / "l1").string(), "new", s));
  EXPECT_EQ(s.target, (d / "a/cible").string());
  EXPECT_EQ(Lit(d / "a" / "cible"), "new");
  EXPECT_TRUE(fs::is_symlink(d / "l1"));
  EXPECT_TRUE(fs::is_symlink(d / "l2"));

  fs::create_symlink(d / "b" / "nouveau", d / "pendant");  // dangling: the target is made
  ASSERT_TRUE(EcritEtFinit((d / "pendant").string(), "x", s));
  EXPECT_EQ(Lit(d / "b" / "nouveau"), "x");
  EXPECT_TRUE(fs::is_symlink(d / "pendant"));

  fs::create_symlink("y", d / "x");
  fs::create_symlink("x", d / "y");
  EXPECT_FALSE(gvx::OpenOutput((d / "x").string(), s));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(fs::is_symlink(d / "x"));

  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  const int lecteur = ::open((d / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(lecteur, 0);
  ASSERT_TRUE(EcritEtFinit((d / "fifo").string(), "par le tube", s));
  EXPECT_TRUE(s.temporary.empty());
  char lu[32] = {};
  EXPECT_EQ(::read(lecteur, lu, sizeof lu), 11);
  EXPECT_STREQ(lu, "par le tube");
  ::close(lecteur);
  EXPECT_TRUE(fs::is_fifo(d / "fifo"));

  for (const auto& e : fs::recursive_directory_iterator(d))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  fs::remove_all(d);
}

// A signal removes the temporaries being written and ends the process with
// 128 + the signal; a file finished before it stays.
TEST(Output, ASignalRemovesTheTemporariesBeingWritten) {
  const fs::path d = NouveauDossier();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGTERM, SIG_DFL);
    gvx::CleanUpOnSignal();
    gvx::Output fini, a, b;
    const bool ok = EcritEtFinit((d / "fini").string(), "done", fini) && gvx::OpenOutput((d / "a").string(), a) &&
                    gvx::OpenOutput((d / "b").string(), b);
    if (!ok) ::_exit(1);
    ::raise(SIGTERM);
    ::_exit(2);
  }
  int w = 0;
  ASSERT_EQ(::waitpid(pid, &w, 0), pid);
  ASSERT_TRUE(WIFEXITED(w));
  EXPECT_EQ(WEXITSTATUS(w), 128 + SIGTERM);
  std::set<std::string> restent;
  for (const auto& e : fs::directory_iterator(d)) restent.insert(e.path().filename().string());
  EXPECT_EQ(restent, std::set<std::string>{"fini"});
  fs::remove_all(d);
}

// A write the system cuts short (a file-size limit here, a full disk alike)
// is a failed write: the earlier file stays, with its mode, and no temporary
// is left; a write within the limit replaces the file and keeps its mode.
TEST(Output, AShortWriteKeepsTheEarlierFile) {
  const fs::path d = NouveauDossier();
  const fs::path cible = d / "page.pdf";
  std::ofstream(cible) << "earlier";
  ::chmod(cible.c_str(), 0600);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Past the limit a write fails with EFBIG rather than ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limite {4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(10);
    if (gvx::WriteWholeOutput(cible.string(), std::string(20000, 'x')) || errno != EFBIG) ::_exit(11);
    if (Lit(cible) != "earlier") ::_exit(12);
    if (!gvx::WriteWholeOutput(cible.string(), std::string(4000, 'y'))) ::_exit(13);
    ::_exit(0);
  }
  int w = 0;
  ASSERT_EQ(::waitpid(pid, &w, 0), pid);
  ASSERT_TRUE(WIFEXITED(w));
  EXPECT_EQ(WEXITSTATUS(w), 0);
  EXPECT_EQ(Lit(cible), std::string(4000, 'y'));
  EXPECT_EQ(fs::status(cible).permissions(), fs::perms(0600));
  std::set<std::string> restent;
  for (const auto& e : fs::directory_iterator(d)) restent.insert(e.path().filename().string());
  EXPECT_EQ(restent, std::set<std::string>{"page.pdf"});
  fs::remove_all(d);
}

// The same file by any path: the same inode, or the same path once links are
// followed when it does not exist.
TEST(SameFile, ByInodeOrResolvedPath) {
  const fs::path d = NouveauDossier();
  fs::create_directories(d / "sous");
  std::ofstream(d / "r.gvx") << "r";
  std::ofstream(d / "autre.gvx") << "r";
  fs::create_hard_link(d / "r.gvx", d / "dur.gvx");
  fs::create_symlink(d / "r.gvx", d / "lien.gvx");
  fs::create_symlink(d / "absent.png", d / "pendant.png");
  const struct {
    fs::path a, b;
    bool meme;
  } cas[] = {
      {d / "r.gvx", d / "r.gvx", true},
      {d / "lien.gvx", d / "r.gvx", true},
      {d / "sous" / ".." / "r.gvx", d / "r.gvx", true},
      {d / "dur.gvx", d / "r.gvx", true},
      {d / "autre.gvx", d / "r.gvx", false},
      {d / "pendant.png", d / "absent.png", true},
      {d / "sous" / ".." / "absent.png", d / "absent.png", true},
      {d / "absent.png", d / "r.gvx", false},
  };
  for (const auto& c : cas) EXPECT_EQ(gvx::SameFile(c.a.string(), c.b.string()), c.meme) << c.a << " " << c.b;
  fs::remove_all(d);
}
