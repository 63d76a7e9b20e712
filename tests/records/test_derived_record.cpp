#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "records/DerivedRecord.h"
#include "records/TempRecords.h"

using namespace gvx;
namespace fs = std::filesystem;

// What the export writes on lines 2 and 3 tells a derived record; a
// recording's own lines, or a label anywhere but at the end of the written
// file's name, do not.
TEST(DerivedRecord, ToldByTheExportsLabelOrItsEquipmentMark) {
  const std::string date = "7,25,18,14,32,1,5";
  const struct {
    const char* line2;
    std::string line3;
    const char* kind;  // "" for a recording
  } cas[] = {
      {"\"\",\"/data/q1pondere.gvx\",\"\"", date, "weighted"},
      {"\"\",\"C:\\mesures\\tir12filtre130Hz.gvx\",\"\"\r", date, "filtered"},
      {"\"\",\"q1filtre1,5 - 80Hz.gvx\",\"\"", date, "filtered"},
      {"\"\",\"out/q1deplacement.gvx\",\"\"", date, "displacement"},
      {"\"\",\"out/q1acceleration.gvx\",\"\"", date, "acceleration"},
      {"\"\",\"out/q1simule.gvx\",\"\"", date, "simulated"},
      {"\"\",\"q1ponderedeplacement.gvx\",\"\"", date, "displacement"},  // derived from a derived record
      {"\"\",\"tunnel.gvx\",\"\"", "3,4,20,9,47,3,1060", "derived"},         // 106 exported, label lost
      {"\"\",\"tunnel.gvx\",\"\"", "3,4,20,9,47,3,10600\r", "derived"},
      // Recordings.
      {"\"\",\"records/rjob_local_event_20050801.gvx\",\"\"", "8,1,05,14,57,2,5", ""},
      {"\"\",\"tunnel.gvx\",\"\"", "3,4,20,9,47,3,106", ""},
      {"\"\",\"tunnel.gvx\",\"\"", "3,4,20,9,47,3,1061", ""},
      {"\"\",\"tunnel.gvx\",\"\"", "3,4,20,9,47,3", ""},
      {"\"\",\"pondere.gvx\",\"\"", date, ""},             // no record's name before the label
      {"\"\",\"/data/pondere/q1.gvx\",\"\"", date, ""},    // the label in a folder's name
      {"\"\",\"q1pondere.csv\",\"\"", date, ""},
      {"\"\",\"q1filtre.gvx\",\"\"", date, ""},
      {"\"\",\"q1Hzfiltre.gvx\",\"\"", date, ""},
      {"\"q1pondere.gvx\"", date, ""},                     // not the export's three fields
      {"", "", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.line2) + " | " + c.line3);
    const auto d = DerivedRecordOf(c.line2, c.line3);
    EXPECT_EQ(d ? d->kind : "", c.kind);
    if (d) {
      EXPECT_FALSE(d->reason.empty());
    }
  }
}

// From a file: its lines 2 and 3; a file that cannot be read, a folder or a
// FIFO (which must not be waited on) gives nothing.
TEST(DerivedRecord, FromAFile) {
  const test::TempFolder dossier;
  const std::string derive = dossier.Write(
      "a.gvx", std::vector<std::string>{"\"uc\",\"\"", "\"\",\"/x/q1deplacement.gvx\",\"\"", "7,25,18,14,32,1,5"});
  const auto d = DerivedRecordOfFile(derive);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, "displacement");
  EXPECT_EQ(d->reason, "\"deplacement\" ends the path on line 2");
  const std::string fifo = (dossier.path() / "fifo.gvx").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& p : {(dossier.path() / "absent.gvx").string(), dossier.path().string(), fifo})
    EXPECT_FALSE(DerivedRecordOfFile(p)) << p;
}

// No example or real recording passes for a derived record.
TEST(DerivedRecord, RecordingsAreNotDerived) {
  int vus = 0;
  for (const char* variable : {"GVX_EXAMPLES", "GVX_SHARED"}) {
    const char* v = std::getenv(variable);
    if (!v) continue;
    const fs::path d = std::string(variable) == "GVX_SHARED" ? fs::path(v) / "realdata" / "records" : fs::path(v);
    std::error_code ec;
    if (!fs::is_directory(d, ec)) continue;
    for (const auto& e : fs::directory_iterator(d))
      if (e.path().extension() == ".gvx") {
        ++vus;
        EXPECT_FALSE(DerivedRecordOfFile(e.path().string())) << e.path();
      }
  }
  if (vus == 0) GTEST_SKIP() << "no example or real record found";
}
