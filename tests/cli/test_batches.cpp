// Batches of records in gvx check and gvx analyse: the number of workers,
// each record's output kept together, and interrupts that leave no temporary.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

using gvxtest::Lignes;
using gvxtest::Variable;

bool Temporaire(const fs::path& p) { return p.filename().string().find(".tmp-") != std::string::npos; }

class GvxBatches : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = Variable("GVX_BIN").string();
    if (bin_.empty() || !fs::exists(bin_)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    std::string modele = (fs::temp_directory_path() / "gvx-batches-XXXXXX").string();
    racine_ = ::mkdtemp(modele.data());
  }
  void TearDown() override {
    std::error_code ec;
    if (!racine_.empty()) fs::remove_all(racine_, ec);
  }

  // A record of 4096 samples at 1024 Hz with one radial lobe peaking at `pic`
  // counts (sensitivity 0.0625).
  std::string Enregistrement(const std::string& nom, int pic) {
    std::string s = "\"uc\",\"\"\r\n\"\",\"" + nom + "\",\"\"\r\n7,25,18,14,32,12,5\r\n0,0,1024,4096\r\n0,0,0,0\r\n"
                    "0,0,0,0\r\n0.0625\r\n";
    for (int i = 0; i < 4096; ++i) s += "0," + std::to_string(i >= 1000 && i < 1041 ? pic : 0) + ",0,0\r\n";
    const fs::path p = racine_ / nom;
    std::ofstream(p, std::ios::binary) << s;
    return p.string();
  }

  std::string bin_;
  fs::path racine_;
};

}  // namespace

// A -j far beyond the number of records runs as many workers as records.
TEST_F(GvxBatches, JobsBeyondTheRecordsAreClamped) {
  const std::string a = Enregistrement("a.gvx", 100), b = Enregistrement("b.gvx", 3200);
  const auto r = gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin_) + " check",
                                     {"-j", "2147483647", "--standard", "din4150-3-line3", a, b}, racine_);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("complies"), std::string::npos);
  EXPECT_NE(r.out.find("exceeds"), std::string::npos);
}

// One process, both streams into one file: every error line stands whole on
// a line of its own, never spliced into a verdict.
TEST_F(GvxBatches, OneProcessKeepsEachRecordsLinesWhole) {
  std::vector<std::string> args = {"-j", "1", "--standard", "din4150-3-line3,din4150-3-line1"};
  int absents = 0;
  for (int k = 0; k < 80; ++k) {
    args.push_back(Enregistrement("r" + std::to_string(k) + ".gvx", 400 + 37 * k));
    if (k % 7 == 3) {
      args.push_back((racine_ / ("absent" + std::to_string(k) + ".gvx")).string());
      ++absents;
    }
  }
  std::string cmd = "LC_ALL=C " + gvxtest::ShellQuote(bin_) + " check";
  for (const auto& a : args) cmd += " " + gvxtest::ShellQuote(a);
  const fs::path journal = racine_ / "journal";
  cmd += " >" + gvxtest::ShellQuote(journal.string()) + " 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
  int erreurs = 0;
  for (const std::string& l : Lignes(gvxtest::FileText(journal))) {
    const size_t at = l.find("gvx check:");
    if (at == std::string::npos) continue;
    EXPECT_EQ(at, 0u) << l;
    ++erreurs;
  }
  EXPECT_EQ(erreurs, absents);
}

// SIGINT, SIGTERM and SIGHUP in the middle of gvx analyse --all, to the whole
// process group or to gvx alone: no temporary is left, every record not
// finished is named, every other one has all its files, and the status is
// 128 + the signal.
TEST_F(GvxBatches, SignalsLeaveNoTemporaryAndNameTheRecordsNotFinished) {
  const fs::path exemple = Variable("GVX_EXAMPLES") / "quarry_blast_1024hz.gvx";
  if (!fs::exists(exemple)) GTEST_SKIP() << "example records not found";
  const struct {
    int signal;
    const char* jobs;
    bool groupe;
  } cas[] = {
      {SIGINT, "2", true}, {SIGTERM, "2", false}, {SIGHUP, "2", true}, {SIGINT, "1", true}, {SIGTERM, "1", false},
  };
  const char* derives[] = {"FFT.csv", "pondere.gvx", "filtre130Hz.gvx", "deplacement.gvx", "acceleration.gvx"};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " -j " + c.jobs + (c.groupe ? " to the group" : " to gvx"));
    const fs::path dossier = racine_ / (std::to_string(c.signal) + "-" + c.jobs);
    fs::create_directory(dossier);
    std::vector<std::string> args = {bin_, "analyse", "--all", "-j", c.jobs};
    // Enough records that the batch is still running when a temporary is seen.
    for (int k = 0; k < 400; ++k) {
      const fs::path p = dossier / ("r" + std::to_string(1000 + k) + ".gvx");
      fs::copy_file(exemple, p);
      args.push_back(p.string());
    }
    const fs::path err = racine_ / "err";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setpgid(0, 0);
      // As from an interactive shell, whatever this test process inherited.
      for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
      sigset_t vide;
      sigemptyset(&vide);
      ::sigprocmask(SIG_SETMASK, &vide, nullptr);
      const int nul = ::open("/dev/null", O_WRONLY), e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(nul, STDOUT_FILENO);
      ::dup2(e, STDERR_FILENO);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(bin_.c_str(), argv.data());
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    // Wait, without a clock, until a temporary exists: the signal then lands
    // in the middle of a write as often as not.
    int w = 0;
    bool envoye = false;
    while (::waitpid(pid, &w, WNOHANG) == 0) {
      std::error_code ec;
      bool vu = false;
      for (const auto& f : fs::directory_iterator(dossier, ec))
        if (Temporaire(f.path())) vu = true;
      if (!vu) continue;
      ASSERT_EQ(::kill(c.groupe ? -pid : pid, c.signal), 0);
      envoye = true;
      ASSERT_EQ(::waitpid(pid, &w, 0), pid);
      break;
    }
    ASSERT_TRUE(envoye) << "the batch ended before a temporary was seen";
    ASSERT_TRUE(WIFEXITED(w)) << "ended on signal " << (WIFSIGNALED(w) ? WTERMSIG(w) : 0);
    EXPECT_EQ(WEXITSTATUS(w), 128 + c.signal);

    for (const auto& f : fs::directory_iterator(dossier)) EXPECT_FALSE(Temporaire(f.path())) << f.path();
    std::set<std::string> nonFinis;
    for (const std::string& l : Lignes(gvxtest::FileText(err))) {
      const std::string debut = "gvx analyse: ", fin = ": not finished (interrupted)";
      ASSERT_TRUE(l.rfind(debut, 0) == 0 && l.size() > fin.size() && l.compare(l.size() - fin.size(), fin.size(), fin) == 0)
          << l;
      nonFinis.insert(l.substr(debut.size(), l.size() - debut.size() - fin.size()));
    }
    EXPECT_GE(nonFinis.size(), 1u);
    for (size_t k = 5; k < args.size(); ++k) {
      if (nonFinis.count(args[k])) continue;
      const std::string base = args[k].substr(0, args[k].size() - 4);
      for (const char* d : derives) EXPECT_TRUE(fs::exists(base + d)) << base + d;
    }
    fs::remove_all(dossier);
  }
}
