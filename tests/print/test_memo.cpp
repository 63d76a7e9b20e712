// The memo file of a printed page: its first five lines, bounded, from a
// regular file only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "print/MemoFile.h"

namespace fs = std::filesystem;

namespace {

class Memo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "gvx-memo-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
  std::string Fichier(const std::string& texte) {
    const fs::path p = dossier / "memo.txt";
    std::ofstream(p, std::ios::binary) << texte;
    return p.string();
  }
  fs::path dossier;
};

TEST_F(Memo, FirstFiveLinesEachCutAtACharacter) {
  const std::string e = "\xC3\xA9";  // two bytes
  std::string longue;
  for (int i = 0; i < 3000; ++i) longue += e;
  struct Cas {
    std::string texte;
    std::vector<std::string> lignes;
  };
  const std::vector<Cas> cas = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\n\nd\ne\nf\ng\n", {"a", "b", "", "d", "e"}},
      {"a\n\n", {"a", ""}},
      // 1024 bytes of two-byte characters stay whole; one byte more cuts back to 1023.
      {longue + "\nnext\n", {longue.substr(0, 1024), "next"}},
      {std::string(1, 'x') + longue + "\n", {"x" + longue.substr(0, 1022)}},
      {std::string(5000, 'y') + "\r\nsecond", {std::string(1024, 'y'), "second"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 20));
    EXPECT_EQ(gvx::ReadMemo(Fichier(c.texte)), c.lignes);
  }
}

// A FIFO would wait for a writer, /dev/zero would fill the memory: neither is
// read, and a folder or a missing file is refused as well.
TEST_F(Memo, OnlyRegularFiles) {
  const fs::path fifo = dossier / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& chemin : {fifo.string(), std::string("/dev/zero"), dossier.string(),
                                    (dossier / "none").string()}) {
    SCOPED_TRACE(chemin);
    try {
      gvx::ReadMemo(chemin);
      ADD_FAILURE() << "read";
    } catch (const gvx::FileError& err) {
      EXPECT_NE(std::string(err.what()).find(chemin), std::string::npos) << err.what();
    }
  }
}

}  // namespace
