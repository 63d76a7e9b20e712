#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BrowserTestSupport.h"
#include "browser/RecordTable.h"
#include "common/DecimalSeparator.h"
#include "common/Errors.h"

using namespace gvx;
using gvx::test::TempFolder;
using gvx::test::Enregistrement;
namespace fs = std::filesystem;

TEST(RecordTable, TitlesAndAFullRow) {
  SetDecimalSeparator('.');
  TempFolder d;
  d.Write("T12.gvx", Enregistrement("7,25,18,14,32,12,5", "200,1000,500,300", "237,120,80,95"));
  const TableRow attendue = {"T12.gvx", "5", "12", "25/7/2018", "14 h 32 min",
                             "140 dB",  // 20 log10(200 / 0.00002)
                             "200", "24",
                             "15.9",  // 1000 x 0.0625 x 0.254 = 15.875
                             "12",
                             "4.8",  // transverse is column 4 of the file
                             "10",   // 9.5 Hz, halves away from zero
                             "7.9", "8"};
  const auto table = FolderTable(d.path().string());
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0], ColumnTitles());
  EXPECT_EQ(table[0][0], "File Name");
  EXPECT_EQ(table[0][13], "F vert");
  EXPECT_EQ(table[1], attendue);
}

// The column rules on the worked examples: cells 5, 6, 8, 9 of each row.
TEST(RecordTable, ColumnRules) {
  struct Cas {
    const char* quoi;
    const char* identification;
    const char* pics;
    const char* frequences;
    const char* sensibilite;
    char separateur;
    const char* acc;
    const char* pa;
    const char* vrad;
    const char* frad;
  };
  const Cas cas[] = {
      {"equipment 120", "7,25,18,14,32,1,120", "1000,0,0,0", "0,0,0,0", "0.0625", '.', "71 kPa", "71000", "0.0", "0"},
      {"acoustic level", "7,25,18,14,32,1,5", "20,0,0,0", "0,0,0,0", "0.0625", '.', "120 dB", "20", "0.0", "0"},
      {"no acoustic peak", "7,25,18,14,32,1,5", "0,0,0,0", "0,0,0,0", "0.0625", '.', "0 dB", "0", "0.0", "0"},
      {"equipment 106 in mg", "7,25,18,14,32,1,106", "0,250,0,0", "0,0,0,0", "0.0625", '.', "0 dB", "0", "250.0", "0"},
      {"velocity", "7,25,18,14,32,1,5", "0,250,0,0", "0,125,0,0", "0.0625", '.', "0 dB", "0", "4.0", "13"},
      {"decimal comma", "7,25,18,14,32,1,5", "0,250,0,0", "0,125,0,0", "0.0625", ',', "0 dB", "0", "4,0", "13"},
      {"a peak that fails", "7,25,18,14,32,1,5", "20,250,x,0", "0,125,0,0", "0.0625", '.', "0 dB", "0", "0.0", "13"},
      {"large level", "7,25,18,14,32,1,5", "20000,0,0,0", "0,0,0,0", "0.0625", '.', "180 dB", "2.000E+04", "0.0", "0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    SetDecimalSeparator(c.separateur);
    TempFolder d;
    d.Write("r.gvx", Enregistrement(c.identification, c.pics, c.frequences, c.sensibilite));
    const TableRow l = ReadRow(d.path().string() + "/", "r.gvx");
    EXPECT_EQ(l[5], c.acc);
    EXPECT_EQ(l[6], c.pa);
    EXPECT_EQ(l[8], c.vrad);
    EXPECT_EQ(l[9], c.frad);
  }
  SetDecimalSeparator('.');
}

TEST(RecordTable, UnreadableNumbersGiveTheirDefaults) {
  SetDecimalSeparator('.');
  TempFolder d;
  // Record number fails (the equipment still counts), frequencies fail, a short file.
  d.Write("r.gvx", std::vector<std::string>{"\"uc\",\"\"", "x", "7,25,18,14,32,x,120", "0,0,1024,1", "1000,1,1,1",
                                            "1,2,,4"});
  const TableRow l = ReadRow(d.path().string() + "/", "r.gvx");
  EXPECT_EQ(l[1], "120");
  EXPECT_EQ(l[2], "0");
  EXPECT_EQ(l[5], "71 kPa");
  for (int c : {7, 9, 11, 13}) EXPECT_EQ(l[static_cast<size_t>(c)], "0") << c;
}

// What counts as a record, and in which order: byte order of the names.
TEST(RecordTable, RecordsOfAFolder) {
  TempFolder d;
  const auto enr = Enregistrement("7,25,18,14,32,1,5", "0,0,0,0", "0,0,0,0");
  for (const char* nom : {"b.gvx", "A.GVX", ".hidden.gvx", "z.gVx", "\xC3\xA9t\xC3\xA9.gvx", "a,b.gvx",
                          "q\"uote.gvx", "new\nline.gvx", "notes.txt", "gvx", "sub/inner.gvx"})
    d.Write(nom, enr);
  fs::create_directory(d.path() / "x.gvx");  // a folder is no record
  fs::create_symlink("b.gvx", d.path() / "link.gvx");
  fs::create_symlink("loop.gvx", d.path() / "loop.gvx");     // a link loop
  fs::create_symlink("missing", d.path() / "dangling.gvx");  // and a dangling link

  const std::vector<std::string> attendus = {".hidden.gvx", "A.GVX", "a,b.gvx", "b.gvx", "link.gvx",
                                             "new\nline.gvx", "q\"uote.gvx", "z.gVx", "\xC3\xA9t\xC3\xA9.gvx"};
  EXPECT_EQ(RecordNames(d.path().string()), attendus);
  const auto table = FolderTable(d.path().string());
  ASSERT_EQ(table.size(), attendus.size() + 1);
  for (size_t i = 0; i < attendus.size(); ++i) EXPECT_EQ(table[i + 1][0], attendus[i]);
}

TEST(RecordTable, EmptyAndMissingFolders) {
  TempFolder d;
  d.Write("notes.txt", "x");
  const auto table = FolderTable(d.path().string());
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0], ColumnTitles());
  EXPECT_THROW(FolderTable((d.path() / "nothing").string()), FileError);
  EXPECT_THROW(FolderTable((d.path() / "notes.txt").string()), FileError);
  if (::geteuid() != 0) {
    fs::create_directory(d.path() / "closed");
    fs::permissions(d.path() / "closed", fs::perms::none);
    EXPECT_THROW(FolderTable((d.path() / "closed").string()), FileError);
    fs::permissions(d.path() / "closed", fs::perms::owner_all);
  }
}

// A record gone between the listing and its reading: a row with only its name
// and a message naming it; the other rows are still there.
TEST(RecordTable, RecordThatCannotBeRead) {
  TempFolder d;
  EXPECT_THROW(ReadRow(d.path().string() + "/", "gone.gvx"), FileError);
  // A file whose reading fails with an input-output error.
  d.Write("a.gvx", Enregistrement("7,25,18,14,32,1,5", "0,0,0,0", "0,0,0,0"));
  fs::create_symlink("/proc/self/mem", d.path() / "b.gvx");
  d.Write("c.gvx", Enregistrement("7,25,18,14,32,1,5", "0,0,0,0", "0,0,0,0"));
  std::vector<std::string> erreurs;
  const auto table = FolderTable(d.path().string(), &erreurs);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[2], NameOnlyRow("b.gvx"));
  EXPECT_EQ(table[3][1], "5");
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_NE(erreurs[0].find("b.gvx"), std::string::npos) << erreurs[0];
}

TEST(RecordTable, FolderAndFreshness) {
  EXPECT_EQ(WithSeparator("/media/usb"), "/media/usb/");
  EXPECT_EQ(WithSeparator("/"), "/");  // the root gets no second separator
  EXPECT_TRUE(ListIsFresh("/data/blasts/", "/data/blasts"));
  EXPECT_TRUE(ListIsFresh("/", "/"));
  EXPECT_FALSE(ListIsFresh("/data/blasts/", "/data"));
  EXPECT_FALSE(ListIsFresh("/data/", "/data/blasts"));
  EXPECT_FALSE(ListIsFresh("", "/data"));
}

// Read by several threads, the table is the same, row for row and message for message.
TEST(RecordTable, SeveralReadersGiveTheSameTable) {
  TempFolder d;
  for (int i = 0; i < 150; ++i)
    d.Write("r" + std::to_string(i) + ".gvx",
            Enregistrement("7,25,18,14,32," + std::to_string(i) + ",5", std::to_string(i) + ",250,0,0", "0,125,0,0"));
  fs::create_symlink("/proc/self/mem", d.path() / "r77x.gvx");
  fs::create_symlink("/proc/self/mem", d.path() / "r9x.gvx");
  std::vector<std::string> e1, e3;
  const auto seul = FolderTable(d.path().string(), &e1, 1);
  EXPECT_EQ(FolderTable(d.path().string(), &e3, 3), seul);
  EXPECT_EQ(e3, e1);
  ASSERT_EQ(e1.size(), 2u);
  EXPECT_NE(e1[0].find("r77x.gvx"), std::string::npos);
  EXPECT_EQ(seul.size(), 153u);
}

// One listing for the window and gvx list: progress told before the first
// batch and after each one with its rows in place, stopped by the callback or
// by the first failure (the window's rule), or read to the end (gvx list's).
TEST(RecordTable, ListingProgressAndStops) {
  TempFolder d;
  for (int i = 0; i < 300; ++i)
    d.Write("r" + std::to_string(1000 + i) + ".gvx",
            Enregistrement("7,25,18,14,32," + std::to_string(i) + ",5", "0,250,0,0", "0,125,0,0"));
  fs::create_symlink("/proc/self/mem", d.path() / "r1100x.gvx");  // row 102, in the second batch
  fs::create_symlink("/proc/self/mem", d.path() / "r1250x.gvx");  // row 253
  std::vector<std::string> erreurs;
  const auto complete = FolderTable(d.path().string(), &erreurs, 2);
  ASSERT_EQ(complete.size(), 303u);
  ASSERT_EQ(erreurs.size(), 2u);

  struct Cas {
    const char* quoi;
    bool stopAtFailure;
    int callsBeforeStop;  // the callback says stop on this call (1 = before anything is read); 0 never
    size_t rows;          // rows kept, titles included; 0: more than the titles, fewer than all
    size_t failures;
    bool stopped;
  };
  const Cas cas[] = {
      {"to the end", false, 0, 303, 2, false},
      {"first failure ends it", true, 0, 103, 1, false},
      {"stopped before reading", false, 1, 1, 0, true},
      {"stopped after the first batch", false, 2, 0, 0, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    ListingRules regles;
    regles.threads = 3;
    regles.stopAtFailure = c.stopAtFailure;
    RecordListing liste;
    std::vector<size_t> faits;
    ListRecords(d.path().string(), regles, liste, [&](size_t fait, size_t total) {
      EXPECT_EQ(total, 302u);
      EXPECT_EQ(liste.rows.size(), fait + 1);
      faits.push_back(fait);
      return static_cast<int>(faits.size()) != c.callsBeforeStop;
    });
    ASSERT_FALSE(faits.empty());
    EXPECT_EQ(faits.front(), 0u);
    EXPECT_TRUE(std::is_sorted(faits.begin(), faits.end()));
    EXPECT_EQ(liste.rows.size(), faits.back() + 1);
    if (c.rows) {
      EXPECT_EQ(liste.rows.size(), c.rows);
    } else {
      EXPECT_GT(liste.rows.size(), 1u);
      EXPECT_LT(liste.rows.size(), 303u);
    }
    for (size_t i = 0; i < liste.rows.size(); ++i) ASSERT_EQ(liste.rows[i], complete[i]) << i;
    ASSERT_EQ(liste.failures.size(), c.failures);
    for (size_t i = 0; i < c.failures; ++i) EXPECT_EQ(liste.failures[i], erreurs[i]);
    EXPECT_EQ(liste.stopped, c.stopped);
  }
  // Without a callback, and on a folder that cannot be read.
  RecordListing liste;
  ListRecords(d.path().string(), ListingRules{}, liste);
  EXPECT_EQ(liste.rows, complete);
  EXPECT_THROW(ListRecords((d.path() / "nothing").string(), ListingRules{}, liste), FileError);
}
