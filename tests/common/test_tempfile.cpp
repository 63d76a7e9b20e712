#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/TempFile.h"

namespace fs = std::filesystem;

// Temporary files of atomic writes: new, exclusive, unpredictable, with the
// permissions of an ordinary new file.
TEST(CreeTemporaire, NewUnpredictableExclusiveFiles) {
  std::string modele = (fs::temp_directory_path() / "gvx-temp-XXXXXX").string();
  const fs::path dossier = ::mkdtemp(modele.data());
  const std::string cible = (dossier / "tir12FFT.csv").string();
  const mode_t masque = ::umask(022);
  std::set<std::string> noms;
  for (int k = 0; k < 50; ++k) {
    std::string nom;
    const int fd = gvx::CreeTemporaire(cible, nom);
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
  EXPECT_EQ(gvx::CreeTemporaire((dossier / "missing" / "f").string(), nom), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(nom.empty());
  // Once a write succeeded, only the temporaries of that target go.
  for (const char* n : {"tir12FFT.csv.tmp-short", "other.csv.tmp-abcdefghijkl", "tir12FFT.csv.tmp-abcdefghij-!"})
    std::ofstream(dossier / n) << "keep";
  fs::create_directory(dossier / "tir12FFT.csv.tmp-ABCDEFGHIJKL");
  gvx::RetireTemporairesAbandonnes(cible);
  std::set<std::string> restent;
  for (const auto& e : fs::directory_iterator(dossier)) restent.insert(e.path().filename().string());
  EXPECT_EQ(restent, (std::set<std::string>{"tir12FFT.csv.tmp-short", "other.csv.tmp-abcdefghijkl",
                                            "tir12FFT.csv.tmp-abcdefghij-!", "tir12FFT.csv.tmp-ABCDEFGHIJKL"}));
  fs::remove_all(dossier);
}
