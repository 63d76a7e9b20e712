#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "analyses/Peaks.h"
#include "common/Errors.h"
#include "dsp/VelocityFrequency.h"
#include "records/AnalysisState.h"
#include "records/LineSource.h"
#include "records/PanelTexts.h"
#include "records/RecordReaders.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"

namespace fs = std::filesystem;
using namespace gvx;
using namespace gvx::standards;

namespace {

// Samples of one channel by index; every other sample is 0.
using Voie = std::map<int, int>;

class Verdicts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "gvx-verdicts-XXXXXX").string();
    dossier_ = ::mkdtemp(modele.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dossier_, ec);
  }

  // Writes and loads a record of n samples at `rate` per second, sensitivity
  // 0.0625 (mm/s = counts * 0.015875) unless told, then returns nothing: the
  // state holds it.
  void Charge(const Voie& a, const Voie& r, const Voie& t, const Voie& v, int rate = 1024, int n = 4096,
              int appareil = 5, const std::string& sensibilite = "0.0625") {
    std::string s = "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n7,25,18,14,32,12," + std::to_string(appareil) + "\r\n0,0," +
                    std::to_string(rate) + "," + std::to_string(n) + "\r\n0,0,0,0\r\n0,0,0,0\r\n" + sensibilite +
                    "\r\n";
    auto at = [](const Voie& c, int i) {
      const auto it = c.find(i);
      return it == c.end() ? 0 : it->second;
    };
    for (int i = 0; i < n; ++i)
      s += std::to_string(at(a, i)) + "," + std::to_string(at(r, i)) + "," + std::to_string(at(v, i)) + "," +
           std::to_string(at(t, i)) + "\r\n";
    const auto p = dossier_ / ("r" + std::to_string(++numero_) + ".gvx");
    std::ofstream(p, std::ios::binary) << s;
    const CommandResult charge = ChargeEnregistrement(p.string());
    ASSERT_TRUE(Etat.SignalCharge) << charge.message;
  }

  // A lobe of `longueur` samples of one sign from `debut`, peaking at `pic` in its middle.
  static void Lobe(Voie& c, int debut, int longueur, int pic) {
    for (int k = 0; k < longueur; ++k) c[debut + k] = k == longueur / 2 ? pic : (pic > 0 ? 1 : -1) * (std::abs(pic) / 2);
  }

  Verdict Un(const std::string& regle, Settings p = {}) {
    const auto v = VerdictsOf({FindRule(regle)}, p);
    EXPECT_EQ(v.size(), 1u);
    return v.front();
  }

  fs::path dossier_;
  int numero_ = 0;
};

}  // namespace

// The vector sum's peak need not lie at any channel's peak; the first and
// last 100 samples take no part, as for the peaks.
TEST_F(Verdicts, PeakVectorSumIsNotAtAnyComponentPeak) {
  Charge({}, {{50, 30000}, {400, 300}, {500, 250}}, {{401, 400}, {500, 250}}, {{500, -250}, {4050, 20000}});
  const SommeVectorielle s = SommeVectorielleMax(Etat.VoieRadiale, Etat.VoieTransverse, Etat.VoieVerticale);
  EXPECT_EQ(s.carre, 187500u);  // 3 x 250², above 400² and 300²
  EXPECT_EQ(s.indice, 500);
  EXPECT_EQ(ValeurMax(Etat.VoieTransverse), 400);
  EXPECT_EQ(IndiceDuMax(Etat.VoieTransverse), 401);
}

// At exactly the limit a record complies with a margin of 0; one count more exceeds.
TEST_F(Verdicts, AtJustAboveAndJustBelowTheLimit) {
  const struct {
    int pic;
    bool respecte;
  } cas[] = {{1599, true}, {1600, true}, {1601, false}, {-1601, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.pic);
    Voie r;
    Lobe(r, 1000, 41, c.pic);  // 1600 counts = 25.4 mm/s, the 301 to 5,000 ft limit
    Charge({}, r, {}, {});
    const Verdict v = Un("30cfr816.67-distance", {500.0, std::nullopt});
    EXPECT_EQ(v.complies, c.respecte);
    EXPECT_EQ(v.channel, "radial");
    EXPECT_DOUBLE_EQ(v.allowed, 25.4);
    EXPECT_DOUBLE_EQ(v.measured, std::abs(c.pic) * (0.0625 * 0.254));
    if (std::abs(c.pic) == 1600) {
      EXPECT_EQ(v.margin, 0.0);
    }
    EXPECT_DOUBLE_EQ(v.time, 1020 / 1024.0);
  }
}

// A frequency-dependent rule is checked half-period by half-period: a low
// lobe at a low frequency governs over the peak at a high one.
TEST_F(Verdicts, EveryHalfPeriodIsChecked) {
  Voie r, t;
  Lobe(r, 1000, 7, 756);   // d = 8: 64 Hz, 12.0 mm/s, allowed 16.4: complies
  Lobe(t, 2000, 102, 378);  // d = 103: 4.97 Hz, 6.0 mm/s, allowed 5: exceeds
  Charge({}, r, t, {});
  const Verdict v = Un("din4150-3-line2");
  EXPECT_FALSE(v.complies);
  EXPECT_EQ(v.channel, "transverse");
  EXPECT_DOUBLE_EQ(v.frequency, 1024.0 / 206);
  EXPECT_DOUBLE_EQ(v.measured, 378 * (0.0625 * 0.254));
  EXPECT_DOUBLE_EQ(v.allowed, 5.0);
  EXPECT_DOUBLE_EQ(v.time, 2051 / 1024.0);
  EXPECT_NEAR(v.margin, (5.0 - 6.00075) / 5.0 * 100, 1e-9);
  // The peak alone would have complied.
  EXPECT_TRUE(Un("sn640312a-normal").complies);
  EXPECT_TRUE(Un("30cfr816.67-distance", {10.0, std::nullopt}).complies);
}

// fr1994 uses the weighting command's own signals and the view's own points.
TEST_F(Verdicts, Fr1994UsesTheWeightingAndTheViewPoints) {
  Voie r, t, v;
  Lobe(r, 1000, 7, 756);
  Lobe(t, 2000, 102, 600);
  Lobe(v, 3000, 300, -500);
  Charge({}, r, t, v);
  const Verdict verdict = Un("fr1994");

  // The same record through "Weighting" and "Velocity Frecuency Curve".
  Charge({}, r, t, v);
  TextesPanneau panneau;
  PonderationClick(panneau);
  const double e = 0.0625 * 0.254;
  const double pics[] = {ValeurMax(Etat.VoiePondereeRadiale) * e, ValeurMax(Etat.VoiePondereeTransverse) * e,
                         ValeurMax(Etat.VoiePondereeVerticale) * e};
  EXPECT_DOUBLE_EQ(verdict.measured, *std::max_element(std::begin(pics), std::end(pics)));
  EXPECT_EQ(verdict.complies, verdict.measured <= 10.0);
  CourbeVitesseFrequenceMenuClick(panneau);
  int points = 0;
  for (const auto* table : {&Etat.CourbeVFRadiale, &Etat.CourbeVFTransverse, &Etat.CourbeVFVerticale})
    for (const auto& [f, vitesse] : *table) points += f != 0;
  EXPECT_EQ(verdict.points, points);
  EXPECT_EQ(verdict.points, 3);
  // Only the 1.70 Hz lobe of 7.94 mm/s lies above the curve (3.40 mm/s there);
  // the 4.97 Hz one of 9.53 mm/s stays just under it (9.94 mm/s).
  EXPECT_EQ(verdict.pointsAbove, 1);
  EXPECT_NEAR(verdict.worstRatio, 500 * e / (2.0 * 1024.0 / 602), 1e-9);
}

TEST_F(Verdicts, RecordsThatCannotBeChecked) {
  Charge({}, {{500, 100}}, {}, {}, 1024, 4096, 106);
  EXPECT_THROW(Un("din4150-3-line1"), Error);  // accelerations, not velocities
  Charge({}, {{500, 100}}, {}, {});
  EXPECT_THROW(Un("30cfr816.67-airblast", {std::nullopt, 2.0}), Error);  // no overpressure
  Charge({{500, 200}}, {{500, 100}}, {}, {});
  const Verdict air = Un("30cfr816.67-airblast", {std::nullopt, 2.0});
  EXPECT_NEAR(air.measured, 20 * std::log10(200 / 0.00002), 1e-9);  // 140 dB
  EXPECT_FALSE(air.complies);
  EXPECT_EQ(air.unit, "dB");
  EXPECT_NO_THROW(CheckStatedRate());
  Charge({}, {{500, 100}}, {}, {}, 500);  // the reader keeps 1024 in place of 500
  EXPECT_THROW(CheckStatedRate(), Error);
}

// The rate the record states, as the reader found it, against the one it
// kept: a record read at another rate is refused unless its fallbacks were
// accepted (gvx --lenient).
TEST_F(Verdicts, StatedSamplingRate) {
  const struct {
    const char* ligne;
    bool acceptes;
    const char* message;  // nullptr: checked
  } cas[] = {
      {"0,0,1024,4096", false, nullptr},
      {"0,0,2048,4096", false, nullptr},
      {"0,0,500,4096", false, "states a sampling rate of 500 samples per second, which the reader replaces by 1024"},
      {"0,0,2048,x", false, "states a sampling rate of 2048 samples per second, which the reader replaces by 1024"},
      {"0,0,abc,4096", false, "states no sampling rate that converts, which the reader replaces by 1024"},
      {"0,0,500,4096", true, nullptr},
      {"0,0,abc,4096", true, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.ligne) + (c.acceptes ? " accepted" : ""));
    const std::string octets = "\"uc\",\"\"\n\"\",\"x\",\"\"\n7,25,18,14,32,12,5\n" + std::string(c.ligne) +
                               "\n0,0,0,0\n0,0,0,0\n0.0625\n";
    ReinitialiseEtat();
    InitialisationFichier();
    Etat.CheminEnregistrement = "rate.gvx";
    auto source = detail::LineSource::FromBytes(octets, Etat.CheminEnregistrement);
    LectureFichierSismique(source);
    Etat.DefautsAcceptes = c.acceptes;
    if (!c.message) {
      EXPECT_NO_THROW(CheckStatedRate());
      continue;
    }
    try {
      CheckStatedRate();
      ADD_FAILURE() << "checked";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Each half-period is measured over the whole lobe, from its first sample: a
// lobe whose first sample is its peak was skipped or measured short by the
// view's scan. All lobes here lie above 100 Hz or share one allowed value, so
// the verdict is the radial peak itself.
TEST_F(Verdicts, EveryLobeIsMeasuredWhole) {
  Voie burst;  // damped at 310 Hz, sampled at 1024 Hz
  for (int i = 1000; i < 1100; ++i)
    burst[i] = static_cast<int>(
        std::lround(1000 * std::exp(-(i - 1000) / 15.0) * std::sin(2 * M_PI * 310 * (i - 1000) / 1024.0 + 3)));
  Voie queue = {{1000, 20}, {1001, -800}};  // the peak first, then a tail under the threshold
  for (int i = 1002; i <= 1010; ++i) queue[i] = -5;
  const struct {
    const char* nom;
    Voie r;
    double frequence;  // of the governing lobe, Hz; 0: not checked
  } cas[] = {
      {"a lobe of one sample after another", {{1000, 20}, {1001, -800}}, 1024.0 / 4},
      {"a lobe whose tail is under the threshold", queue, 1024.0 / 22},
      {"a damped burst at 310 Hz", burst, 0},
  };
  const double e = 0.0625 * 0.254;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Charge({}, c.r, {}, {});
    const int32_t pic = ValeurMax(Etat.VoieRadiale);
    // The view's own scan misses the peak: the fixture shows the fault.
    int32_t vu = 0;
    PourChaqueDemiPeriode(Etat.VoieRadiale, 1024, e, 4096, [&](double, int32_t i) {
      vu = std::max(vu, std::abs(Etat.VoieRadiale[static_cast<size_t>(i)]));
      return true;
    });
    EXPECT_LT(vu, pic);
    const Verdict v = Un("din4150-3-line3");
    EXPECT_FALSE(v.complies);
    EXPECT_EQ(v.channel, "radial");
    EXPECT_DOUBLE_EQ(v.measured, pic * e);
    EXPECT_DOUBLE_EQ(v.time, IndiceDuMax(Etat.VoieRadiale) / 1024.0);
    if (c.frequence > 0) {
      EXPECT_DOUBLE_EQ(v.frequency, c.frequence);
    }
    EXPECT_DOUBLE_EQ(Un("sn640312a-normal").measured, pic * e);
  }
}

// A peak equal to the limit complies, with a margin of 0, and the limit is the
// rule's own decimal: 0.75 in/s is 19.05 mm/s, not 19.049999999999997, and
// 1,000 counts at 0.1 are 25.4 mm/s, not 25.400000000000002.
TEST_F(Verdicts, OnTheLimitIsWithinIt) {
  const struct {
    const char* sensibilite;
    int pic;
    double distance, admis;
    bool respecte;
  } cas[] = {
      {"0.0625", 1200, 2000, 19.05, true},  {"0.0625", 1201, 2000, 19.05, false},
      {"0.1", 1000, 500, 25.4, true},       {"0.1", 1001, 500, 25.4, false},
      {"0.01", 12500, 50, 31.75, true},     {"0.02", 5000, 1524, 25.4, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.sensibilite) + " x " + std::to_string(c.pic));
    Voie r;
    Lobe(r, 1000, 41, c.pic);
    Charge({}, r, {}, {}, 1024, 4096, 5, c.sensibilite);
    const Verdict v = Un("30cfr816.67-distance", {c.distance, std::nullopt});
    EXPECT_EQ(v.allowed, c.admis);
    EXPECT_EQ(v.complies, c.respecte);
    if (c.respecte) {
      EXPECT_EQ(v.measured, c.admis);
      EXPECT_EQ(v.margin, 0.0);
    } else {
      EXPECT_LT(v.margin, 0.0);
    }
  }
}

// The distance in the method text never shows a band's bound for a distance
// past it.
TEST_F(Verdicts, DistanceTextAgreesWithTheBand) {
  Voie r;
  Lobe(r, 1000, 41, 1000);
  Charge({}, r, {}, {});
  const struct {
    double distance;
    const char* texte;
  } cas[] = {
      {91.6, "from 301 to 5,000 ft (distance 91.6 m = 300.5 ft)"},
      {91.44, "from 0 to 300 ft (distance 91.4 m = 300.0 ft)"},
      {91.45, "from 301 to 5,000 ft (distance 91.5 m = 300.03 ft)"},
      {1524.01, "at 5,001 ft and beyond (distance 1524.01 m = 5000.03 ft)"},
      {2000, "at 5,001 ft and beyond (distance 2000.0 m = 6561.7 ft)"},
  };
  for (const auto& c : cas) {
    const Verdict v = Un("30cfr816.67-distance", {c.distance, std::nullopt});
    EXPECT_NE(v.method.find(c.texte), std::string::npos) << v.method;
  }
}

// No verdict without a measurement: a record of 200 samples or fewer (none is
// examined) or, under a velocity rule, a velocity factor that is not above 0,
// no motion among the samples examined, or velocities that are not finite.
TEST_F(Verdicts, NothingToMeasureIsRefused) {
  const struct {
    const char* nom;
    int n;
    const char* sensibilite;
    const char* regle;
    const char* message;  // nullptr: checked
    std::optional<Voie> radiale = std::nullopt;  // none: 800 counts at the middle
  } cas[] = {
      {"no motion", 4096, "0.0625", "din4150-3-line3", "no motion recorded (peak 0)", Voie{}},
      {"no motion, a peak rule", 4096, "0.0625", "30cfr816.67-distance", "no motion recorded (peak 0)", Voie{}},
      {"motion only where none is examined", 4096, "0.0625", "fr1994", "no motion recorded", Voie{{50, 800}}},
      {"no motion, airblast", 4096, "0.0625", "30cfr816.67-airblast", nullptr, Voie{}},
      {"a factor of 1e308", 4096, "1e308", "din4150-3-line3", "not finite"},
      {"a factor of 1e308, a peak rule", 4096, "1e308", "30cfr816.67-distance", "not finite"},
      // The velocities are numbers, but not the margin against a limit of a few mm/s.
      {"a factor of 1e305", 4096, "1e305", "din4150-3-line3", "gives a value that is not a finite number"},
      {"200 samples", 200, "0.0625", "din4150-3-line3", "holds 200 samples"},
      {"200 samples, airblast", 200, "0.0625", "30cfr816.67-airblast", "holds 200 samples"},
      {"201 samples", 201, "0.0625", "din4150-3-line3", nullptr},
      {"a factor of 0", 4096, "0,0625", "din4150-3-line3", "velocity factor is 0"},
      {"a factor of 0, fr1994", 4096, "0,0625", "fr1994", "velocity factor is 0"},
      {"a negative factor", 4096, "-0.0625", "30cfr816.67-distance", "velocity factor is -0.0625"},
      {"a factor of 0, airblast only", 4096, "0,0625", "30cfr816.67-airblast", nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Charge({{c.n / 2, 200}}, c.radiale.value_or(Voie{{c.n / 2, 800}}), {}, {}, 1024, c.n, 5, c.sensibilite);
    const Settings p{100.0, 2.0};
    if (!c.message) {
      EXPECT_NO_THROW(VerdictsOf({FindRule(c.regle)}, p));
      continue;
    }
    try {
      VerdictsOf({FindRule(c.regle)}, p);
      ADD_FAILURE() << "checked";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// An exceeding record's margin never reads as a compliant one's, however
// little it is over; a compliant one's is written as it rounds.
TEST(MarginText, OverTheLimitAlwaysReadsNegative) {
  const struct {
    bool complies;
    double margin;
    const char* texte;
  } cas[] = {
      {false, -0.04, "-0.0"}, {false, -1e-13, "-0.0"}, {false, -0.05, "-0.1"}, {false, -41.42, "-41.4"},
      {true, 0.0, "0.0"},     {true, 0.04, "0.0"},     {true, 12.36, "12.4"},
  };
  for (const auto& c : cas) {
    Verdict v;
    v.complies = c.complies;
    v.margin = c.margin;
    EXPECT_EQ(MarginText(v, 6, 1), c.texte) << c.margin;
  }
}

// Motion only in the first or last 100 samples, which no verdict examines, is
// named; motion among the samples examined is not.
TEST_F(Verdicts, IgnoredMarginsAreNamed) {
  const struct {
    const char* nom;
    Voie a, r;
    const char* regle;
    std::vector<std::string> notes;  // a part of each expected text
  } cas[] = {
      {"radial at the start", {}, {{50, 800}, {2000, 100}}, "din4150-3-line3",
       {"radial channel holds 12.70 mm/s at 0.0488 s, in its first 100 samples"}},
      {"radial at the end", {}, {{4090, -800}}, "fr1994", {"radial channel holds 12.70 mm/s at 3.9941 s, in its last"}},
      {"larger inside", {}, {{50, 800}, {2000, 900}}, "din4150-3-line3", {}},
      {"acoustic, velocity rule", {{20, 500}}, {}, "din4150-3-line3", {}},
      {"acoustic, airblast rule", {{20, 500}, {2000, 100}}, {}, "30cfr816.67-airblast",
       {"acoustic channel holds 500.0 Pa", "at most 100.0 Pa"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Charge(c.a, c.r, {}, {});
    const auto notes = IgnoredMargins({FindRule(c.regle)});
    ASSERT_EQ(notes.size(), c.notes.empty() ? 0u : 1u);
    for (const std::string& partie : c.notes) EXPECT_NE(notes[0].find(partie), std::string::npos) << notes[0];
  }
}

// The season rules check each record against their own limit, with no
// setting: 10 mm/s peak component velocity, 120 dB linear; on the limit complies.
TEST_F(Verdicts, SeasonRulesCheckEachRecordAgainstTheirOwnLimit) {
  const struct {
    const char* rule;
    Voie a, r;
    bool complies;
    double measured, allowed;
    const char* limit;
  } cases[] = {
      {"as2187.2-comfort", {}, {{1000, 629}}, true, 629 * (0.0625 * 0.254), 10, "at most 10.0 mm/s"},
      {"as2187.2-comfort", {}, {{1000, -630}}, false, 630 * (0.0625 * 0.254), 10, "at most 10.0 mm/s"},
      {"as2187.2-airblast", {{1000, 20}}, {}, true, 120, 120, "at most 120.0 dB"},  // 20 Pa is 120 dB
      {"as2187.2-airblast", {{1000, 21}}, {}, false, 20 * std::log10(21 / 0.00002), 120, "at most 120.0 dB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + (c.complies ? " complies" : " exceeds"));
    Charge(c.a, c.r, {}, {});
    const Verdict v = Un(c.rule);
    EXPECT_EQ(v.complies, c.complies);
    EXPECT_NEAR(v.measured, c.measured, 1e-9);
    EXPECT_EQ(v.allowed, c.allowed);
    if (c.complies && c.measured == c.allowed) {
      EXPECT_EQ(v.margin, 0.0);
    }
    EXPECT_NE(v.method.find(c.limit), std::string::npos) << v.method;
  }
}

// A long quiet record whose channels hold only an offset: no half-period
// passes the threshold, and the peak's frequency rounds to 0.0 Hz, where a
// displacement limit allows nothing. Judged at the lowest frequency the
// record can hold, a 1-count offset complies.
TEST_F(Verdicts, QuietLongRecordUnderADisplacementLimit) {
  Voie offset;
  for (int i = 0; i < 32768; ++i) offset[i] = 1;
  Charge({}, offset, offset, offset, 1024, 32768);
  ASSERT_EQ(FrequenceduMax(Etat.VoieRadiale), 0);
  for (const char* rule : {"bs7385-2-line2", "usbm-ri8507-plaster"}) {
    SCOPED_TRACE(rule);
    const Verdict v = Un(rule);
    EXPECT_TRUE(v.complies);
    EXPECT_DOUBLE_EQ(v.frequency, 1024.0 / (2 * 32568));
    EXPECT_GT(v.allowed, v.measured);
    EXPECT_TRUE(std::isfinite(v.margin));
  }
}
