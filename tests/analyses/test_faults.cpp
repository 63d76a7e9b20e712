// Faults of the file system around a derived file: a read-only folder, a full
// disk, a process killed while writing. Each gives a clear message, leaves
// the record and any earlier file as they were, and no temporary behind.
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AnalysesFixture.h"
#include "analyses/SauvegardeDFT.h"
#include "analyses/WholeFile.h"
#include "common/Errors.h"

namespace gvx::testing {
namespace {

// A small tmpfs mounted for one test (needs root; skipped elsewhere).
class Montage {
 public:
  Montage(const fs::path& point, const std::string& options) : point_(point) {
    fs::create_directories(point_);
    monte_ = ::mount("tmpfs", point_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~Montage() {
    if (monte_) ::umount2(point_.c_str(), MNT_DETACH);
  }
  bool monte() const { return monte_; }

 private:
  fs::path point_;
  bool monte_ = false;
};

class Faults : public AnalysesTest {
 protected:
  TempFolder dossier;
  FakeWindow w;
  std::string record, contenu;

  void SetUp() override {
    AnalysesTest::SetUp();
    RecordShape r;
    r.voie = [](int c, int32_t i) { return static_cast<int32_t>((i * (c + 3)) % 400) - 200; };
    record = dossier / "tir.gvx";
    WriteRecord(record, r);
    contenu = ReadFile(record);
    w(ChargeEnregistrement(record));
  }
  // Names in the folder that are not the given ones.
  static std::vector<std::string> Autres(const fs::path& d, const std::vector<std::string>& attendus) {
    std::vector<std::string> r;
    for (const auto& n : FolderEntries(d))
      if (std::find(attendus.begin(), attendus.end(), n) == attendus.end()) r.push_back(n);
    return r;
  }
};

TEST_F(Faults, ReadOnlyFolder) {
  const fs::path sortie = dossier / "ro";
  Montage m(sortie, "ro,size=64k");
  if (!m.monte()) GTEST_SKIP() << "cannot mount a file system here (needs root)";
  SetOutputFolder(sortie);
  try {
    w(FFTClick(w.panneau));
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("tirFFT.csv"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Read-only file system"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(Etat.FFTCalculee);
  EXPECT_TRUE(FolderEntries(sortie).empty());
  EXPECT_EQ(ReadFile(record), contenu);
}

TEST_F(Faults, FullFileSystemKeepsTheEarlierFile) {
  const fs::path sortie = dossier / "full";
  Montage m(sortie, "size=64k");
  if (!m.monte()) GTEST_SKIP() << "cannot mount a file system here (needs root)";
  SetOutputFolder(sortie);
  WriteFile(sortie / "tirpondere.gvx", "earlier");
  try {
    w(PonderationClick(w.panneau));  // 4096 sample lines: far more than the room left
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(sortie / "tirpondere.gvx"), "earlier");
  EXPECT_EQ(Autres(sortie, {"tirpondere.gvx"}), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(record), contenu);
}

TEST_F(Faults, WriterKilledHalfWay) {
  const std::string cible = dossier / "tirFFT.csv";
  WriteFile(cible, "earlier");
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    WholeFile f(cible);
    f.Ecrit(std::string(200000, 'x'));
    ::kill(::getpid(), SIGKILL);  // killed before the file is complete
    ::_exit(0);
  }
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  ASSERT_TRUE(WIFSIGNALED(statut));
  EXPECT_EQ(ReadFile(cible), "earlier");
  const auto restes = Autres(dossier.chemin(), {"tir.gvx", "tirFFT.csv"});
  ASSERT_EQ(restes.size(), 1u);  // the killed writer's temporary
  // The next successful run replaces the file and clears what was left.
  w(FFTClick(w.panneau));
  EXPECT_NE(ReadFile(cible), "earlier");
  EXPECT_EQ(Autres(dossier.chemin(), {"tir.gvx", "tirFFT.csv"}), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(record), contenu);
}

}  // namespace
}  // namespace gvx::testing
