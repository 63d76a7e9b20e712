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
    std::string pattern = (fs::temp_directory_path() / "gvx-memo-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string WriteMemo(const std::string& text) {
    const fs::path p = dir / "memo.txt";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path dir;
};

TEST_F(Memo, FirstFiveLinesEachCutAtACharacter) {
  const std::string e = "\xC3\xA9";  // two bytes
  std::string longLine;
  for (int i = 0; i < 3000; ++i) longLine += e;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\n\nd\ne\nf\ng\n", {"a", "b", "", "d", "e"}},
      {"a\n\n", {"a", ""}},
      // 1024 bytes of two-byte characters stay whole; one byte more cuts back to 1023.
      {longLine + "\nnext\n", {longLine.substr(0, 1024), "next"}},
      {std::string(1, 'x') + longLine + "\n", {"x" + longLine.substr(0, 1022)}},
      {std::string(5000, 'y') + "\r\nsecond", {std::string(1024, 'y'), "second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(gvx::ReadMemo(WriteMemo(c.text)), c.lines);
  }
}

// A FIFO would wait for a writer, /dev/zero would fill the memory: neither is
// read, and a folder or a missing file is refused as well.
TEST_F(Memo, OnlyRegularFiles) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo.string(), std::string("/dev/zero"), dir.string(), (dir / "none").string()}) {
    SCOPED_TRACE(path);
    try {
      gvx::ReadMemo(path);
      ADD_FAILURE() << "read";
    } catch (const gvx::FileError& err) {
      EXPECT_NE(std::string(err.what()).find(path), std::string::npos) << err.what();
    }
  }
}

}  // namespace
