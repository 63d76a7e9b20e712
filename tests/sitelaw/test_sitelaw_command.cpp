// gvx sitelaw on tables of the example and real records.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/BadRecords.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

class Sitelaw : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* b = std::getenv("GVX_BIN");
    if (!b || !*b || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin_ = b;
    examples_ = std::getenv("GVX_EXAMPLES");
    shared_ = std::getenv("GVX_SHARED");
    std::string pattern = (fs::temp_directory_path() / "gvx-sitelaw-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }

  gvxtest::ProgramRun Gvx(const std::string& sub, const std::vector<std::string>& args) {
    return gvxtest::RunProgram("LC_ALL=C timeout -s KILL 120 " + gvxtest::ShellQuote(bin_) + " " + sub, args,
                               folder_);
  }
  std::string Table(const std::string& text) {
    const fs::path p = folder_ / "blasts.csv";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string Example(const char* name) const { return (examples_ / name).string(); }
  // The peaks `gvx info` shows for a record: the largest component and the vector sum.
  std::pair<double, double> InfoPeaks(const std::string& record) {
    const auto r = Gvx("info", {"--json", record});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto& c = j["channels"];
    const double component = std::max({c["radial"]["peak"].get<double>(), c["transverse"]["peak"].get<double>(),
                                        c["vertical"]["peak"].get<double>()});
    return {component, j["peak_vector_sum"]["mm_s"].get<double>()};
  }

  std::string bin_;
  fs::path examples_, shared_, folder_;
};

}  // namespace

// Bad usage is refused with status 2 before the table is read (it does not exist).
TEST_F(Sitelaw, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cas[] = {
      {{"--zz"}, "unknown option '--zz'"},
      {{}, "no table given"},
      {{"absent.csv", "other.csv"}, "one table at a time"},
      {{"absent.csv", "--confidence", "0.5"}, "--confidence needs a number above 0.5 and below 1"},
      {{"absent.csv", "--confidence", "1"}, "--confidence needs"},
      {{"absent.csv", "--confidence"}, "--confidence needs"},
      {{"absent.csv", "--target", "10"}, "--target needs --distance"},
      {{"absent.csv", "--distance", "100"}, "--distance needs --target"},
      {{"absent.csv", "--target", "0", "--distance", "100"}, "--target needs a peak above 0"},
      {{"absent.csv", "--target", "10", "--distance", "100,-1"}, "--distance needs distances above 0"},
      {{"absent.csv", "--target", "10", "--distance", "100,,200"}, "--distance needs distances in metres, separated by commas"},
      {{"--law", "1140"}, "--law needs K,BETA"},
      {{"--law", "1140,0"}, "--law needs K,BETA"},
      {{"--law", "1140,1.6,2"}, "--law needs K,BETA"},
      {{"absent.csv", "--ppv", "peak"}, "--ppv takes component or vector"},
      {{"absent.csv", "--airblast", "--ppv", "vector"}, "--airblast has no vector sum"},
      {{"absent.csv", "--json", "--csv"}, "--json and --csv cannot be given together"},
      {{""}, "the table's name is empty"},
  };
  for (const auto& c : cas) {
    std::string trace = "gvx sitelaw";
    for (const auto& a : c.args) trace += " " + a;
    SCOPED_TRACE(trace);
    const auto r = Gvx("sitelaw", c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string("gvx sitelaw: ") + c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Cannot open"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Each event's PPV is the peak `gvx info` shows; rows that cannot be used are
// named with their lines, left out, and give status 1.
TEST_F(Sitelaw, PeaksOfTheRecordsAndRowsLeftOut) {
  fs::copy_file(Example("quarry_blast_1024hz.gvx"), folder_ / "q.gvx");
  const std::string real = (shared_ / "realdata/records/shared_he18kg_2031m_20200810.gvx").string();
  const std::string table = Table(
      "file,distance_m,charge_kg\n"
      "q.gvx,100,10\n" +                                                 // 2: relative to the table
      Example("quarry_blast_eq120_2048hz.gvx") + ",150,10\n" +          // 3
      Example("single_charge_1024hz.gvx") + ",80,5\n" +                 // 4
      Example("tunnel_blast_accel_4096hz.gvx") + ",100,10\n" +          // 5: equipment 106
      "missing.gvx,100,10\n" +                                          // 6
      real + ",2031,18\n");                                             // 7
  const std::vector<std::string> records = {(folder_ / "q.gvx").string(), Example("quarry_blast_eq120_2048hz.gvx"),
                                            Example("single_charge_1024hz.gvx"), real};
  for (const bool vector : {false, true}) {
    SCOPED_TRACE(vector ? "vector sum" : "component");
    std::vector<std::string> args = {table, "--json"};
    if (vector) args.insert(args.end(), {"--ppv", "vector"});
    const auto r = Gvx("sitelaw", args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("blasts.csv: line 5: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("equipment 106"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("blasts.csv: line 6: Cannot open file"), std::string::npos) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["events"], 4);
    ASSERT_EQ(j["rows"].size(), 4u);
    const int lines[] = {2, 3, 4, 7};
    const double distances[] = {100, 150, 80, 2031}, charges[] = {10, 10, 5, 18};
    for (size_t i = 0; i < 4; ++i) {
      const auto& row = j["rows"][i];
      EXPECT_EQ(row["line"], lines[i]);
      const auto [component, sum] = InfoPeaks(records[i]);
      EXPECT_EQ(row["ppv_mm_s"].get<double>(), vector ? sum : component);
      EXPECT_DOUBLE_EQ(row["scaled_distance"].get<double>(), distances[i] / std::sqrt(charges[i]));
    }
    EXPECT_EQ(j["rows"][0]["file"], "q.gvx");
  }
}

// The published worked table of PPV = 1140 SD^-1.6, through the command.
TEST_F(Sitelaw, GivenLawDesign) {
  const auto r = Gvx("sitelaw", {"--law", "1140,1.6", "--target", "10", "--distance", "100", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_TRUE(j["r2"].is_null());
  ASSERT_EQ(j["design"].size(), 1u);
  EXPECT_NEAR(j["design"][0]["charge_kg_50"].get<double>(), 26.845341674825356, 1e-9);
  EXPECT_TRUE(j["design"][0]["charge_kg_bound"].is_null());
  const struct {
    const char* target;
    const char* distance;
    const char* shown;
  } cas[] = {
      {"10", "100", "26.8"},  // published: 26.9 (rounded scaled distance)
      {"5", "100", "11.3"},
      {"25", "50", "21.1"},   // published: 21.0
      {"2", "1000", "359"},   // published: 360
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.shown);
    const auto t = Gvx("sitelaw", {"--law", "1140,1.6", "--target", c.target, "--distance", c.distance});
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_NE(t.out.find(" " + std::string(c.shown) + "\n"), std::string::npos) << t.out;
  }
}

// Airblast: the overpressure peak in Pa (counts x the acoustic factor)
// against D/W^1/3; a record without overpressure is left out.
TEST_F(Sitelaw, AirblastAgainstTheCubeRoot) {
  const std::string table = Table("file,distance_m,charge_kg,overpressure_pa\n" +
                                  Example("quarry_blast_1024hz.gvx") + ",100,8,\n" +
                                  Example("quarry_blast_eq120_2048hz.gvx") + ",50,27,\n" +
                                  Example("single_charge_1024hz.gvx") + ",80,5,\n" +  // no overpressure
                                  ",300,8,40\n");
  const auto r = Gvx("sitelaw", {table, "--airblast", "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 4: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no overpressure recorded"), std::string::npos) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["unit"], "Pa");
  const auto text = Gvx("sitelaw", {table, "--airblast"});
  EXPECT_NE(text.out.find("  overpressure = "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" Pa, SD = D/W^1/3 (m/kg^1/3)\n"), std::string::npos) << text.out;
  ASSERT_EQ(j["rows"].size(), 3u);
  const double peaks[] = {223, 5 * 71.0, 40}, sd[] = {50, 50.0 / 3, 150};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(j["rows"][i]["ppv_mm_s"].get<double>(), peaks[i]);
    EXPECT_NEAR(j["rows"][i]["scaled_distance"].get<double>(), sd[i], 1e-12);
  }
}

// A table that cannot be used as a whole, or too few events: no fit, status 1.
TEST_F(Sitelaw, NoFit) {
  const struct {
    const char* text;
    const char* message;
  } cas[] = {
      {"file,charge_kg\n,1\n", "no distance_m column"},
      {"file,distance_m,charge_kg,ppv_mm_s\n,100,10,5\n,200,10,2\n", "fewer than 3 usable events (2)"},
  };
  for (const auto& c : cas) {
    const auto r = Gvx("sitelaw", {Table(c.text)});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  const auto r = Gvx("sitelaw", {(folder_ / "absent.csv").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
}

// A record whose header fields fall back to defaults is a row left out,
// unless --lenient reads it as the window does (one line naming the fields).
TEST_F(Sitelaw, LenientReadsRecordsWithFallbacks) {
  gvxtest::EcritOctets(folder_ / "odd.gvx",
                       gvxtest::Texte(gvxtest::Avec([](gvxtest::Modele& m) { m.identification = "7,25,18,14,32,x,5"; })));
  const std::string table = Table("file,distance_m,charge_kg,ppv_mm_s\nodd.gvx,40,10,\n,100,10,5\n,200,10,2\n");
  const auto strict = Gvx("sitelaw", {table});
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("line 2: "), std::string::npos) << strict.err;
  EXPECT_NE(strict.err.find("fewer than 3 usable events (2)"), std::string::npos) << strict.err;
  const auto lenient = Gvx("sitelaw", {table, "--lenient"});
  EXPECT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_NE(lenient.err.find("(read with default values and zeros: --lenient)\n"), std::string::npos) << lenient.err;
  EXPECT_NE(lenient.out.find("Site law of 3 events"), std::string::npos) << lenient.out;
}

// The chart as an image and as a one-page A4 PDF; never over the table, and
// the outputs' folder checked before anything is read.
TEST_F(Sitelaw, ChartAsImageAndPage) {
  const std::string table = Table("file,distance_m,charge_kg,ppv_mm_s\n,100,25,12.5\n,50,10,20\n,200,30,4.1\n");
  const std::string png = (folder_ / "law.png").string(), pdf = (folder_ / "law.pdf").string();
  const auto r = Gvx("sitelaw", {table, "--target", "10", "--distance", "100", "--png", png, "--pdf", pdf});
  if (r.status == 2 && r.err.find("not built") != std::string::npos) GTEST_SKIP() << "built without Qt";
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Site law of 3 events"), std::string::npos) << r.out;
  EXPECT_EQ(gvxtest::FileText(png).substr(0, 4), "\x89PNG");
  const auto info = gvxtest::RunProgram("pdfinfo", {pdf}, folder_);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.out;
  const auto text = gvxtest::RunProgram("pdftotext -layout", {pdf, "-"}, folder_);
  for (const char* words : {"Site law", "PPV = ", "3 events, R2 ", "Charge per delay for 10.0 mm/s", "95.0 % bound kg"})
    EXPECT_NE(text.out.find(words), std::string::npos) << words << " not in:\n" << text.out;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {{table, "--png", table}, "--png '"},
      {{table, "--pdf", (folder_ / "none" / "x.pdf").string()}, "does not exist"},
      {{table, "--png", png, "--pdf", png}, "--png and --pdf name the same file"},
  };
  for (const auto& c : refused) {
    const auto u = Gvx("sitelaw", c.args);
    EXPECT_EQ(u.status, 2);
    EXPECT_NE(u.err.find(c.message), std::string::npos) << u.err;
    EXPECT_EQ(u.out, "");
  }
  EXPECT_EQ(gvxtest::FileText(table).substr(0, 4), "file");
}

// The README's worked example: the example table fits and designs.
TEST_F(Sitelaw, ExampleTable) {
  const auto r = Gvx("sitelaw", {(examples_ / "blasts.csv").string(), "--target", "5", "--distance", "150,300"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Site law of 6 events"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("       150.0            19.3                  13.2\n"), std::string::npos) << r.out;
}

// Every file the table names is an input, on a row used or left out (before
// or after its record was read), and the table too: no chart replaces one,
// even through a link (status 2, nothing written).
TEST_F(Sitelaw, OutputsNeverReplaceAFileTheTableNames) {
  fs::copy_file(Example("quarry_blast_1024hz.gvx"), folder_ / "q.gvx");
  fs::copy_file(Example("tunnel_blast_accel_4096hz.gvx"), folder_ / "t.gvx");
  gvxtest::EcritOctets(folder_ / "m.gvx", "kept");
  fs::create_symlink("m.gvx", folder_ / "link.png");
  const std::string table = Table(
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "q.gvx,100,10,\n"
      "m.gvx,,10,\n"       // left out: no distance
      "t.gvx,100,10,\n"    // left out: equipment 106
      ",100,10,5\n,200,10,2\n,300,10,1\n");
  const auto before = [&] {
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(folder_)) files.push_back(f.path().filename().string() + ":" +
                                                                        gvxtest::FileText(f.path()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto files = before();
  const struct {
    const char* option;
    const char* out;
  } cas[] = {{"--png", "q.gvx"}, {"--png", "m.gvx"}, {"--pdf", "t.gvx"}, {"--png", "link.png"}, {"--pdf", "blasts.csv"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.out);
    const auto r = Gvx("sitelaw", {table, c.option, (folder_ / c.out).string()});
    if (r.status == 2 && r.err.find("not built") != std::string::npos) GTEST_SKIP() << "built without Qt";
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is the same file as the "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(before(), files);
  }
}

// A table that is a FIFO is refused at once, never waited on.
TEST_F(Sitelaw, FifoTableRefusedAtOnce) {
  const fs::path fifo = folder_ / "blasts.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto r = Gvx("sitelaw", {fifo.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

// Nothing that is not a finite number is printed: a table whose scaled
// distances are one within its digits, a law beyond doubles, a subnormal
// peak, a design beyond doubles. Extreme but sound values keep their columns apart.
TEST_F(Sitelaw, NoResultBeyondFiniteNumbers) {
  const struct {
    std::string table;
    std::vector<std::string> args;
    int status;
    const char* message;
    const char* shown;  // in the output, when there is one
  } cas[] = {
      {"file,distance_m,charge_kg,ppv_mm_s\n,100.000000001,10,5\n,100.000000002,10,3\n,100.000000003,10,2\n", {}, 1,
       "within the precision of the distances and charges given: no fit", nullptr},
      {"file,distance_m,charge_kg,ppv_mm_s\n,100,10,5\n,100.0001,10,3\n,100.0002,10,2\n", {}, 1,
       "is beyond the numbers that can be computed with: no fit", nullptr},
      {"file,distance_m,charge_kg,ppv_mm_s\n,100.0,10,5\n,100.4,10.1,3\n,100.8,10,2\n", {}, 1,
       "within the precision of the distances and charges given: no fit", nullptr},
      {"file,distance_m,charge_kg,ppv_mm_s\n,100,10,5\n,200,10,4.9e-324\n,300,10,2\n,400,10,1\n", {}, 1,
       "line 3: ppv_mm_s '4.9e-324' is too small to compute with", "Site law of 3 events"},
      {"", {"--law", "1,1e-300", "--target", "10", "--distance", "100"}, 1,
       "the charge per delay on the line at 100 m is not a finite number above 0: no design", "Site law given"},
      {"file,distance_m,charge_kg,ppv_mm_s\n,100,10,5\n,1e9,1,2\n,1,0.000001,3\n", {}, 0, "",
       "3 1000000000.0       1.00 1000000000.00         2.00"},
      {"file,distance_m,charge_kg,ppv_mm_s\n,100,10,5\n,1e9,1,2\n,1,0.000001,3\n", {}, 0, "", " 0.00000100 "},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    if (!c.table.empty()) args.insert(args.begin(), Table(c.table));
    const auto r = Gvx("sitelaw", args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.shown) { EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out; }
    else EXPECT_EQ(r.out, "");
    for (const char* word : {"INF", "NAN", "inf", "nan"}) EXPECT_EQ(r.out.find(word), std::string::npos) << r.out;
  }
}

// A table saved by a spreadsheet in a decimal-comma locale reads as the
// same table with commas and points, said once; --ppv vector says that the
// peaks a table gives are taken as they stand.
TEST_F(Sitelaw, SemicolonTableWithDecimalCommas) {
  const auto comma = Gvx("sitelaw", {Table("file,distance_m,charge_kg,ppv_mm_s\n,100,12.5,5.2\n,200,10,2.5\n,400,10,1.1\n"), "--json"});
  ASSERT_EQ(comma.status, 0) << comma.err;
  const auto semi = Gvx("sitelaw", {Table("file;distance_m;charge_kg;ppv_mm_s\r\n;100;12,5;5,2\r\n;200;10;2,5\r\n;400;10;1,1\r\n"), "--json"});
  ASSERT_EQ(semi.status, 0) << semi.err;
  EXPECT_EQ(semi.out, comma.out);
  EXPECT_EQ(semi.err, "gvx sitelaw: " + (folder_ / "blasts.csv").string() +
                          ": columns separated by ';': numbers read with a decimal comma\n");
  const auto vector = Gvx("sitelaw", {(folder_ / "blasts.csv").string(), "--ppv", "vector"});
  EXPECT_NE(vector.err.find("--ppv vector: the ppv_mm_s of 3 rows (line 2 first) taken as the table gives it"),
            std::string::npos) << vector.err;
}

// A record file that two rows name, by its path or through a link: the same
// distance and charge are one blast, counted once; another distance or
// charge keeps both rows. Each repeat is named.
TEST_F(Sitelaw, RecordNamedByTwoRows) {
  fs::copy_file(Example("quarry_blast_1024hz.gvx"), folder_ / "q.gvx");
  fs::create_symlink("q.gvx", folder_ / "link.gvx");
  const std::string table = Table(
      "file,distance_m,charge_kg,ppv_mm_s\n"
      "q.gvx,100,10,\n"
      "link.gvx,100,10.0,\n"   // 3: the same blast
      "q.gvx,150,10,\n"        // 4: another distance
      ",200,10,2\n,300,10,1\n");
  const auto r = Gvx("sitelaw", {table, "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("line 3: the record \"" + (folder_ / "link.gvx").string() +
                       "\" is on line 2 too, at the same distance and charge: one blast, counted once"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 4: the record \"" + (folder_ / "q.gvx").string() +
                       "\" is on line 2 too, at another distance or charge: both rows kept"),
            std::string::npos) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["events"], 4);
  ASSERT_EQ(j["rows"].size(), 4u);
  EXPECT_EQ(j["rows"][1]["line"], 4);
}

// A listing of many events is written in pieces: each format must still be
// one whole listing, every row once and in order, the JSON in the very bytes
// of a single object.
TEST_F(Sitelaw, LongListingWhole) {
  const int n = 20000;
  std::string text = "file,distance_m,charge_kg,ppv_mm_s,location\n";
  for (int i = 0; i < n; ++i) {
    const int distance = 100 + i % 700;
    text += "," + std::to_string(distance) + ",10.5," + std::to_string(5000.0 / distance + (i % 7) * 0.01) +
            ",\"bench " + std::to_string(i) + ", \"\"north\"\"\"\n";
  }
  const std::string table = Table(text);
  const auto json = Gvx("sitelaw", {table, "--json", "--target", "5", "--distance", "150"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::ordered_json::parse(json.out);
  EXPECT_EQ(j.dump() + "\n", json.out);
  ASSERT_EQ(j["rows"].size(), static_cast<size_t>(n));
  for (int i = 0; i < n; i += 997) EXPECT_EQ(j["rows"][static_cast<size_t>(i)]["line"], i + 2);
  EXPECT_EQ(j["unit"], "mm/s");
  EXPECT_EQ(j["design"].size(), 1u);

  const auto csv = Gvx("sitelaw", {table, "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), n + 1);
  EXPECT_NE(csv.out.find("\n" + std::to_string(n + 1) + ",,\"bench " + std::to_string(n - 1) + ", \"\"north\"\"\","),
            std::string::npos);

  const auto listing = Gvx("sitelaw", {table, "--target", "5", "--distance", "150"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(std::count(listing.out.begin(), listing.out.end(), '\n'), n + 10);
  const size_t design = listing.out.find("\nCharge per delay for 5.00 mm/s\n");
  ASSERT_NE(design, std::string::npos);
  EXPECT_NE(listing.out.rfind("\n" + std::string(1, ' ') + std::to_string(n + 1) + " ", design), std::string::npos);
}
