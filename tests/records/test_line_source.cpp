#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Errors.h"
#include "records/LineSource.h"
#include "TempRecords.h"

using gvx::detail::LineSource;
using gvx::test::TempFolder;

namespace {
std::vector<std::string> AllLines(LineSource& s) {
  std::vector<std::string> r;
  while (!s.AtEnd()) r.emplace_back(s.Next());
  return r;
}
}  // namespace

// Bytes in memory give the lines a file of the same bytes gives.
TEST(LineSource, LinesOfAFileOrOfBytesThenEmptyLinesPastTheirEnd) {
  const struct {
    std::string octets;
    size_t ligneMax;
    std::vector<std::string> lignes;
  } cas[] = {
      {"a\r\nb\n\r\nc\rd\n\nlast", LineSource::kMaxLine, {"a", "b", "", "c\rd", "", "last"}},
      {"a\n", LineSource::kMaxLine, {"a", ""}},
      {"", LineSource::kMaxLine, {""}},
      // Long lines are cut and their rest skipped.
      {"0123456789\r\nab\n0123456789ABCDEF", 8, {"01234567", "ab", "01234567", ""}},
      {"0123456789", 4, {"0123", ""}},
  };
  TempFolder d;
  std::vector<char> tampon;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.octets);
    LineSource fichier(d.Write("a.txt", c.octets), tampon, c.ligneMax);
    auto memoire = LineSource::FromBytes(c.octets, "a.txt", c.ligneMax);
    for (LineSource* s : {&fichier, &memoire}) {
      EXPECT_EQ(AllLines(*s), c.lignes);
      EXPECT_EQ(s->Next(), "");
      EXPECT_TRUE(s->AtEnd());
    }
    EXPECT_EQ(memoire.Name(), "a.txt");
  }
}

// A pipe hands the data out in pieces: lines then straddle the reads, and a
// line without an end larger than the block is cut without holding it whole.
// Reads of a few kilobytes at a time (as the header reader makes them) give
// the same lines, whatever falls across a read.
TEST(LineSource, PiecewiseReads) {
  TempFolder d;
  std::string contenu;
  std::vector<std::string> attendu;
  for (int i = 0; i < 30000; ++i) {
    attendu.push_back(std::to_string(i) + "," + std::to_string(-i) + ",3,4");
    contenu += attendu.back() + "\r\n";
  }
  contenu += std::string(300000, 'x') + "\n" + "end";
  attendu.push_back(std::string(100000, 'x'));
  attendu.push_back("end");
  const std::string chemin = d.Write("long.txt", contenu);
  std::vector<char> tampon;
  {
    LineSource s(chemin, tampon, 100000, 4093);
    EXPECT_EQ(AllLines(s), attendu);
  }
  EXPECT_LE(tampon.size(), 2u * 100000u + 65536u);
}

// Only regular files are read: a FIFO would wait for a writer forever, a
// device could stream without end, a folder reads as nothing.
TEST(LineSource, RefusesWhatIsNotARegularFile) {
  TempFolder d;
  const std::string fifo = (d.path() / "pipe.gvx").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<char> tampon;
  for (const std::string& chemin : {fifo, std::string("/dev/zero"), d.path().string()}) {
    try {
      LineSource s(chemin, tampon);
      ADD_FAILURE() << chemin << " was opened";
    } catch (const gvx::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(chemin), std::string::npos) << e.what();
    }
  }
}
