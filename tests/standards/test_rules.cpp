#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "standards/Rules.h"
#include "standards/Verdicts.h"

using namespace gvx::standards;

namespace {

const Rule& R(const std::string& nom) {
  const Rule* r = FindRule(nom);
  EXPECT_NE(r, nullptr) << nom;
  return *r;
}

}  // namespace

// Corner points and values between them, from each rule's source table.
TEST(LimitRules, AllowedVelocityByFrequency) {
  const struct {
    const char* regle;
    double f, admis;
  } cas[] = {
      // DIN 4150-3 Table 1: the band values, linear within a band, 100 Hz values above.
      {"din4150-3-line1", 1, 20}, {"din4150-3-line1", 10, 20}, {"din4150-3-line1", 30, 30},
      {"din4150-3-line1", 50, 40}, {"din4150-3-line1", 75, 45}, {"din4150-3-line1", 100, 50},
      {"din4150-3-line1", 400, 50}, {"din4150-3-line1", 0.5, 20},
      {"din4150-3-line2", 5, 5}, {"din4150-3-line2", 10, 5}, {"din4150-3-line2", 12.5, 5.625},
      {"din4150-3-line2", 50, 15}, {"din4150-3-line2", 60, 16}, {"din4150-3-line2", 100, 20},
      {"din4150-3-line2", 150, 20},
      {"din4150-3-line3", 10, 3}, {"din4150-3-line3", 30, 5.5}, {"din4150-3-line3", 50, 8},
      {"din4150-3-line3", 100, 10},
      // SN 640 312a, occasional, normal sensitivity: steps at 30 and 60 Hz.
      {"sn640312a-normal", 0.5, 15}, {"sn640312a-normal", 29.99, 15}, {"sn640312a-normal", 30, 20},
      {"sn640312a-normal", 45, 20}, {"sn640312a-normal", 60, 20}, {"sn640312a-normal", 60.01, 30},
      {"sn640312a-normal", 200, 30},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.regle) + " at " + std::to_string(c.f) + " Hz");
    EXPECT_NEAR(AllowedValue(R(c.regle), c.f), c.admis, 1e-12);
  }
}

// The curves straight on log-log axes: each corner gives its own value, a
// point between two corners the geometric mean of theirs at the geometric
// mean frequency, and below the first corner either the first value or the
// velocity of the rule's displacement (2 pi f d).
TEST(LimitRules, LogLogCurvesAtAndBetweenCorners) {
  const double pi2 = 2 * M_PI;
  const struct {
    const char* rule;
    double f, allowed;
  } cases[] = {
      // BS 7385-2 line 1: 50 mm/s at 4 Hz and above, and no displacement below.
      {"bs7385-2-line1", 4, 50}, {"bs7385-2-line1", 1, 50}, {"bs7385-2-line1", 250, 50},
      // BS 7385-2 line 2: 15 at 4 Hz, 20 at 15 Hz, 50 at 40 Hz; 0.6 mm below 4 Hz.
      {"bs7385-2-line2", 4, 15}, {"bs7385-2-line2", 15, 20}, {"bs7385-2-line2", 40, 50},
      {"bs7385-2-line2", 200, 50}, {"bs7385-2-line2", std::sqrt(4.0 * 15), std::sqrt(15.0 * 20)},
      {"bs7385-2-line2", std::sqrt(15.0 * 40), std::sqrt(20.0 * 50)},
      {"bs7385-2-line2", 2, pi2 * 2 * 0.6}, {"bs7385-2-line2", 3.9, pi2 * 3.9 * 0.6},
      // USBM RI 8507: 0.030 in, 0.75 / 0.50 in/s, 0.008 in, 2.0 in/s, in mm.
      {"usbm-ri8507-drywall", 1, pi2 * 0.762}, {"usbm-ri8507-drywall", 3.978873577297384, 19.05},
      {"usbm-ri8507-drywall", 10, 19.05}, {"usbm-ri8507-drywall", 14.920775914865189, 19.05},
      {"usbm-ri8507-drywall", 20, pi2 * 20 * 0.2032}, {"usbm-ri8507-drywall", 39.78873577297384, 50.8},
      {"usbm-ri8507-drywall", 100, 50.8},
      {"usbm-ri8507-plaster", 2, pi2 * 2 * 0.762}, {"usbm-ri8507-plaster", 2.6525823848649224, 12.7},
      {"usbm-ri8507-plaster", 5, 12.7}, {"usbm-ri8507-plaster", 9.94718394324346, 12.7},
      {"usbm-ri8507-plaster", 20, pi2 * 20 * 0.2032}, {"usbm-ri8507-plaster", 60, 50.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " at " + std::to_string(c.f) + " Hz");
    EXPECT_NEAR(AllowedValue(R(c.rule), c.f), c.allowed, 1e-9);
  }
  // The corners as the published figures round them.
  const struct {
    const char* rule;
    double corners[3];
  } published[] = {{"usbm-ri8507-drywall", {3.98, 14.9, 39.8}}, {"usbm-ri8507-plaster", {2.65, 9.95, 39.8}}};
  for (const auto& p : published)
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(R(p.rule).corners[k].frequency, p.corners[k], p.corners[k] * 0.002) << p.rule;
  // On a corner the value is the rule's own decimal, not exp(log(v)).
  EXPECT_EQ(AllowedValue(R("bs7385-2-line2"), 15), 20.0);
  EXPECT_EQ(AllowedValue(R("usbm-ri8507-drywall"), R("usbm-ri8507-drywall").corners[2].frequency), 50.8);
}

// The settings choose the value of the US rules: distance bands in feet,
// airblast by the microphone's lower frequency limit.
TEST(LimitRules, ChoicesBySetting) {
  const struct {
    const char* regle;
    double reglage, admis;  // admis < 0: no value
  } cas[] = {
      {"30cfr816.67-distance", 0, 31.75},       {"30cfr816.67-distance", 91.44, 31.75},  // 300 ft
      {"30cfr816.67-distance", 91.5, 25.4},     {"30cfr816.67-distance", 1524, 25.4},    // 5,000 ft
      {"30cfr816.67-distance", 1524.01, 19.05}, {"30cfr816.67-distance", 1e6, 19.05},
      {"30cfr816.67-airblast", 0.1, 134},       {"30cfr816.67-airblast", 0.05, 134},
      {"30cfr816.67-airblast", 0.5, 133},       {"30cfr816.67-airblast", 2, 133},
      {"30cfr816.67-airblast", 5, 129},         {"30cfr816.67-airblast", 6, 129},
      {"30cfr816.67-airblast", 6.5, -1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.regle) + " for " + std::to_string(c.reglage));
    const Choice* choix = ChoiceFor(R(c.regle), c.reglage);
    if (c.admis < 0) {
      EXPECT_EQ(choix, nullptr);
    } else {
      ASSERT_NE(choix, nullptr);
      EXPECT_NEAR(choix->value, c.admis, 1e-12);
    }
  }
}

TEST(LimitRules, MissingOrBadSettingsAreNamed) {
  const std::vector<const Rule*> distance = {&R("fr1994"), &R("30cfr816.67-distance")};
  const std::vector<const Rule*> air = {&R("30cfr816.67-airblast")};
  EXPECT_NE(MissingSettings(distance, {}).find("needs --distance"), std::string::npos);
  EXPECT_NE(MissingSettings(distance, {-5.0, std::nullopt}).find("--distance"), std::string::npos);
  EXPECT_NE(MissingSettings(distance, {NAN, std::nullopt}).find("--distance"), std::string::npos);
  EXPECT_EQ(MissingSettings(distance, {500.0, std::nullopt}), "");
  EXPECT_NE(MissingSettings(air, {}).find("needs --microphone"), std::string::npos);
  EXPECT_NE(MissingSettings(air, {std::nullopt, 10.0}).find("above 6 Hz"), std::string::npos);
  EXPECT_EQ(MissingSettings(air, {std::nullopt, 2.0}), "");
  EXPECT_EQ(MissingSettings({&R("din4150-3-line2")}, {}), "");
  EXPECT_EQ(MissingSettings({&R("as2187.2-comfort"), &R("as2187.2-airblast")}, {}), "");
  // Every rule names its source and its limit in words.
  for (const Rule& r : Rules()) {
    EXPECT_FALSE(r.source.empty()) << r.name;
    EXPECT_FALSE(r.limit.empty()) << r.name;
  }
}
