// The site law's fit, its upper bound and the charge design.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sitelaw/ChargeDesign.h"
#include "sitelaw/SiteLaw.h"

using namespace gvx::sitelaw;

namespace {

// The problems' words, one after the other.
std::string Why(const gvx::Problems& problems) {
  std::string words;
  for (const gvx::Problem& p : problems) words += p.text;
  return words;
}

// Four events on log10 axes: x = log10 SD = 1, 2, 3, 4 and y = log10 PPV =
// 3, 2.1, 1.4, 0.5. Worked by hand: mean x 2.5, mean y 1.75, Sxx 5,
// Sxy -4.1, so b = -0.82 and a = 3.8; residuals 0.02, -0.06, 0.06, -0.02,
// so the sum of squares is 0.008, s = sqrt(0.004) and R2 = 1 - 0.008/3.37.
// Student's t with 2 degrees of freedom has the closed form
// t = u sqrt(2 / (1 - u^2)), u = 2P - 1: at 0.95, sqrt(1.62 / 0.19).
struct HandTable {
  std::vector<double> sd = {10, 100, 1000, 10000};
  std::vector<double> ppv = {1000, std::pow(10.0, 2.1), std::pow(10.0, 1.4), std::pow(10.0, 0.5)};
};

SiteLaw Fitted(const std::vector<double>& sd, const std::vector<double>& ppv, double confidence = 0.95) {
  const LawFit fit = FitSiteLaw(sd, ppv, confidence);
  EXPECT_TRUE(fit.law) << Why(fit.problems);
  return fit.law.value_or(SiteLaw{});
}

}  // namespace

TEST(SiteLawFit, LawSpreadAndBoundOfATableWorkedByHand) {
  const HandTable h;
  const SiteLaw law = Fitted(h.sd, h.ppv);
  EXPECT_NEAR(law.a, 3.8, 1e-12);
  EXPECT_NEAR(law.b, -0.82, 1e-12);
  EXPECT_NEAR(law.k, std::pow(10.0, 3.8), 1e-9);
  EXPECT_NEAR(law.beta, 0.82, 1e-12);
  EXPECT_NEAR(law.r2, 1 - 0.008 / 3.37, 1e-12);
  EXPECT_NEAR(law.s, std::sqrt(0.004), 1e-12);
  EXPECT_NEAR(law.t, std::sqrt(1.62 / 0.19), 1e-9);
  EXPECT_EQ(law.n, 4);
  EXPECT_DOUBLE_EQ(law.sdMin, 10);
  EXPECT_DOUBLE_EQ(law.sdMax, 10000);
  const double ts = std::sqrt(1.62 / 0.19) * std::sqrt(0.004);
  // log10 bound = a + b x + t s sqrt(1 + 1/n + (x - 2.5)^2 / 5), at the mean
  // and at the first event.
  const struct {
    double sd, predicted, bound;
  } cas[] = {
      {std::pow(10.0, 2.5), std::pow(10.0, 1.75), std::pow(10.0, 1.75 + ts * std::sqrt(1.25))},
      {10, std::pow(10.0, 2.98), std::pow(10.0, 2.98 + ts * std::sqrt(1.25 + 2.25 / 5))},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sd);
    EXPECT_NEAR(Predicted(law, c.sd) / c.predicted, 1, 1e-12);
    EXPECT_NEAR(*Bound(law, c.sd) / c.bound, 1, 1e-9);
  }
  // The same as computed independently (scipy's t quantile): 90.46 mm/s at the mean.
  EXPECT_NEAR(*Bound(law, std::pow(10.0, 2.5)), 90.46366123522476, 1e-8);
}

TEST(SiteLawFit, NoFitWithoutThreeEventsTwoScaledDistancesAndAConfidence) {
  const struct {
    std::vector<double> sd, ppv;
    double confidence;
    const char* why;
  } cas[] = {
      {{10, 20}, {5, 3}, 0.95, "fewer than 3 usable events (2)"},
      {{}, {}, 0.95, "fewer than 3 usable events (0)"},
      {{15, 15, 15}, {5, 3, 4}, 0.95, "same scaled distance"},
      {{10, 20, 30}, {5, 3, 2}, 1.0, "confidence must be above 0.5 and below 1"},
      {{10, 20, 30}, {5, 3, 2}, 0.5, "confidence must be above 0.5 and below 1"},
  };
  for (const auto& c : cas) {
    const LawFit fit = FitSiteLaw(c.sd, c.ppv, c.confidence);
    EXPECT_FALSE(fit.law);
    ASSERT_EQ(fit.problems.size(), 1u);
    EXPECT_EQ(fit.problems[0].kind, gvx::ProblemKind::Refused);
    EXPECT_NE(Why(fit.problems).find(c.why), std::string::npos) << Why(fit.problems);
  }
}

TEST(ChargeDesign, ChargesOnTheLineAndOnTheBound) {
  const HandTable h;
  const SiteLaw law = Fitted(h.sd, h.ppv);
  // 10 mm/s: on the line log10 SD50 = (1 - 3.8) / -0.82, and the bound meets
  // 10 mm/s at SD 4939.25 (solved independently with scipy's brentq).
  const Design design = DesignCharges(law, 10, {10000, 1000}, Scaling::SquareRoot);
  const auto& rows = design.rows;
  ASSERT_EQ(rows.size(), 2u) << Why(design.problems);
  const double sd50 = std::pow(10.0, 2.8 / 0.82);
  EXPECT_NEAR(rows[0].charge50, std::pow(10000 / sd50, 2), 1e-9);
  EXPECT_NEAR(rows[0].charge50, 14.816025176256628, 1e-9);
  EXPECT_NEAR(*rows[0].chargeBound, 4.098999103683936, 1e-9);
  EXPECT_NEAR(*rows[1].chargeBound, 0.04098999103683936, 1e-11);
  EXPECT_EQ(rows[0].extrapolated, std::optional<bool>(false));
  // The cube root scaling of airblast: W = (D / SD)^3.
  const auto cube = DesignCharges(law, 10, {10000}, Scaling::CubeRoot).rows;
  ASSERT_EQ(cube.size(), 1u);
  EXPECT_NEAR(cube[0].charge50, std::pow(10000 / sd50, 3), 1e-9);
  // 1000 mm/s is met below the events' smallest scaled distance.
  const auto near = DesignCharges(law, 1000, {100}, Scaling::SquareRoot).rows;
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].extrapolated, std::optional<bool>(true));
}

// The scaled distances one within the precision the table gives them, or a
// law beyond the numbers a double holds: no fit, with the true reason; a
// row of equal peaks alone leaves R2 undefined.
TEST(SiteLawFit, NoFitWhereTheDataCannotCarryOne) {
  const struct {
    const char* name;
    std::vector<double> sd, ppv, resolution;
    const char* why;  // nullptr: a fit
  } cas[] = {
      // Each SD known to half a percent: 100, 100.4 and 100.8 overlap.
      {"within the digits given", {100, 100.4, 100.8}, {5, 3, 2}, {0.005, 0.005, 0.005}, "within the precision"},
      // Written to the unit, 100, 101 and 102 only touch: told apart.
      {"touching", {100, 101, 102}, {5, 3, 2}, {0.005, 0.00495, 0.0049}, nullptr},
      // No resolution given: nine equal digits still fall below the least
      // one (K = 10^1e9 there).
      {"nine equal digits", {100, 100.00000005, 100.0000001}, {5, 3, 2}, {}, "within the precision"},
      {"K beyond doubles", {100, 100.0001, 100.0002}, {5, 3, 2}, {}, "K = 10^"},
      {"a subnormal peak", {10, 20, 30}, {5, 4.9e-324, 2}, {}, "not a finite number above 0"},
      {"an infinite distance", {10, HUGE_VAL, 30}, {5, 3, 2}, {}, "not a finite number above 0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.name);
    const LawFit fit = FitSiteLaw(c.sd, c.ppv, 0.95, c.resolution);
    const auto& law = fit.law;
    const std::string why = Why(fit.problems);
    if (c.why) {
      EXPECT_FALSE(law);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    } else {
      ASSERT_TRUE(law) << why;
      EXPECT_TRUE(std::isfinite(law->k) && std::isfinite(law->beta));
    }
  }
  const LawFit fit = FitSiteLaw({10, 20, 30}, {4, 4, 4}, 0.95);
  const auto& flat = fit.law;
  ASSERT_TRUE(flat) << Why(fit.problems);
  EXPECT_TRUE(std::isnan(flat->r2));
  EXPECT_EQ(flat->beta, 0);
}

// A law that falls too slowly for the target puts the charge beyond the
// doubles: no design, naming the distance.
TEST(ChargeDesign, NoChargeBeyondFiniteNumbers) {
  Design d = DesignCharges(GivenLaw(1, 1e-300), 10, {100}, Scaling::SquareRoot);
  EXPECT_TRUE(d.rows.empty());
  EXPECT_TRUE(gvx::Refused(d.problems));
  EXPECT_NE(Why(d.problems).find("at 100 m is not a finite number above 0: no design"), std::string::npos)
      << Why(d.problems);
  d = DesignCharges(GivenLaw(1140, 1.6), 10, {1e200}, Scaling::SquareRoot);
  EXPECT_TRUE(d.rows.empty());
  EXPECT_NE(Why(d.problems).find("at 1e+200 m"), std::string::npos) << Why(d.problems);
  d = DesignCharges(GivenLaw(1140, 1.6), 10, {100}, Scaling::SquareRoot);
  EXPECT_EQ(d.rows.size(), 1u);
  EXPECT_TRUE(d.problems.empty());
}

// The bound is a hyperbola over the line: with few or scattered events it
// widens faster than the line falls and never comes down to the target; a
// line that does not fall gives no design at all.
TEST(ChargeDesign, RefusedWhereTheBoundOrTheLineDoesNotFall) {
  const struct {
    const char* name;
    std::vector<double> sd, ppv;
    double target;
    const char* refusal;  // nullptr: a design
  } cas[] = {
      // x = 1, 2, 3 and y = 2, 0, 1: b = -0.5, s = sqrt(1.5), t = 6.31 with one
      // degree of freedom; the bound's lowest point is near 10^9.9 mm/s.
      {"scattered", {10, 100, 1000}, {100, 1, 10}, 10, "does not fall to the target"},
      {"scattered, huge target", {10, 100, 1000}, {100, 1, 10}, 1e12, nullptr},
      {"rising", {10, 100, 1000}, {1, 10, 100}, 10, "does not fall with distance"},
      {"flat", {10, 100, 1000}, {5, 5, 5}, 10, "does not fall with distance"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.name);
    const SiteLaw law = Fitted(c.sd, c.ppv);
    const Design design = DesignCharges(law, c.target, {100}, Scaling::SquareRoot);
    const auto& rows = design.rows;
    const std::string refusal = Why(design.problems);
    if (c.refusal) {
      EXPECT_TRUE(rows.empty());
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    } else {
      ASSERT_EQ(rows.size(), 1u) << refusal;
      // The crossing found lies where the bound still falls, and meets the target.
      const double sdb = 100 / std::sqrt(*rows[0].chargeBound);
      EXPECT_NEAR(*Bound(law, sdb) / c.target, 1, 1e-9);
      EXPECT_GT(*Bound(law, sdb * 0.99), *Bound(law, sdb));
    }
  }
}

// A published worked table of the law PPV = 1140 SD^-1.6 (SD = D/W^1/2).
// The table rounds its scaled distances before squaring, so its charges are
// within 0.5 % of the exact ones, which are checked to the last digits.
TEST(ChargeDesign, PublishedTableOfAGivenLaw) {
  const SiteLaw law = GivenLaw(1140, 1.6);
  const struct {
    double target, distance, published, exact;
  } cas[] = {
      {10, 100, 26.9, 26.845341674825356},
      {5, 100, 11.3, 11.287075790310894},
      {25, 50, 21.0, 21.097643783241168},
      {2, 1000, 360, 359.0512395763792},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.target) + " mm/s at " + std::to_string(c.distance) + " m");
    const Design design = DesignCharges(law, c.target, {c.distance}, Scaling::SquareRoot);
    const auto& rows = design.rows;
    ASSERT_EQ(rows.size(), 1u) << Why(design.problems);
    EXPECT_NEAR(rows[0].charge50, c.exact, 1e-9 * c.exact);
    EXPECT_NEAR(rows[0].charge50 / c.published, 1, 0.005);
    EXPECT_FALSE(rows[0].chargeBound);
    EXPECT_FALSE(rows[0].extrapolated);
  }
}
