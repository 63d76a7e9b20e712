// The delay-scatter Monte Carlo: its sum against "Signal Simulation" and a
// case worked by hand, its draws whatever the workers, its statistics.
#include <cmath>
#include <cstdlib>

#include "analyses/AnalysesFixture.h"
#include "analyses/FiringSequence.h"
#include "analyses/Peaks.h"
#include "analyses/Simulation.h"
#include "common/Conversions.h"
#include "records/Quantities.h"
#include "scatter/ScatterDraws.h"
#include "scatter/ScatterInput.h"
#include "scatter/ScatterTrials.h"

namespace gvx::testing {
namespace {

using namespace gvx::scatter;

// Joins the GVX_EXAMPLES directory and the file name with a slash; when the variable is unset the
// prefix is empty, so the path becomes "/name" from the root.
std::string Example(const std::string& name) {
  const char* d = std::getenv("GVX_EXAMPLES");
  return std::string(d ? d : "") + "/" + name;
}

// A signature whose radial channel holds `radial` (the others zero).
Signature Radial(const std::vector<int32_t>& radial) {
  // The arrays are static and refilled with zeros on every call, so a shorter signal never keeps
  // samples from an earlier call. `radial` must not be longer than the array, because std::copy
  // does not check the bound.
  static TableauSignalsismique r, zero;
  r.fill(0);
  zero.fill(0);
  std::copy(radial.begin(), radial.end(), r.begin());
  return MakeSignature(r, zero, zero, static_cast<int32_t>(radial.size()), 1000, 1);
}

class Scatter : public AnalysesTest {};

TEST_F(Scatter, NoScatterIsTheSimulationSumOfTheExample) {
  FakeWindow w;
  // The loaded record and sequence fill the shared state `Etat`, which the simulation calls below
  // read.
  w(ChargeEnregistrement(Example("single_charge_1024hz.gvx")));
  ASSERT_TRUE(Etat.SignalCharge);
  LectureValeurTempsDeDepart(Example("sequence.txt"));
  std::vector<double> times;
  for (int32_t t : Etat.TempsDeDepart) {
    // A negative start time ends the sequence, so `times` holds only the entries before the first
    // negative one.
    if (t < 0) break;
    times.push_back(t);
  }
  ASSERT_GT(times.size(), 2u);
  const Signature sig = SignatureOfLoadedRecord();
  const TableauSignalsismique* voies[kChannels] = {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale};
  TableauSignalsismique simulated[kChannels];
  TrialPeaks expected;
  for (int c = 0; c < kChannels; ++c) {
    // With whole-sample times and no scatter, SumChannel must reproduce CalculSignalSimule
    // exactly, sample for sample. ASSERT_EQ demands equal doubles, not near ones.
    CalculSignalSimule(*voies[c], Etat.TempsDeDepart, simulated[c]);
    const std::vector<double> sum = SumChannel(sig, c, times);
    for (int32_t i = 0; i < Etat.NombreEchantillons; ++i)
      ASSERT_EQ(sum[static_cast<size_t>(i)], simulated[c][static_cast<size_t>(i)]) << "channel " << c << ", sample " << i;
    expected.channel[static_cast<size_t>(c)] = MmPerSecondPanel(ValeurMax(simulated[c]), Etat.CoefVitesse);
  }
  const SommeVectorielle s = SommeVectorielleMax(simulated[0], simulated[1], simulated[2]);
  // Settings are scatter in ms, trials, seed and workers. At 0 ms of scatter, each of the 3 trials
  // must give the same peaks as the unscattered simulation.
  const auto d = EachTrial(sig, times, Settings{0, 3, 1, 2});
  ASSERT_TRUE(d);
  for (const TrialPeaks& p : *d) {
    for (size_t c = 0; c < kChannels; ++c) EXPECT_EQ(p.channel[c], expected.channel[c]) << c;
    EXPECT_EQ(p.ppv, *std::max_element(expected.channel.begin(), expected.channel.end()));
    EXPECT_EQ(p.vectorSum, MmPerSecond(std::sqrt(static_cast<double>(s.carre)), Etat.CoefVitesse));
  }
}

TEST_F(Scatter, FractionalDelaysWorkedByHand) {
  // Voie = 1 2 4 8 0 0. tau 0.25 adds .75·Voie[i] + .25·Voie[i-1]; tau 2.5
  // adds .5·Voie[i-2] + .5·Voie[i-3]; tau -0.5 adds .5·Voie[i+1] + .5·Voie[i].
  struct Case {
    std::vector<double> taus, sum;
  };
  // Each case is traced through the rule above. For taus 0.25 and 2.5 at sample 3: .75·8 + .25·4 =
  // 7, plus .5·2 + .5·1 = 1.5, giving 8.5. A delay of k + f adds (1-f)·Voie[i-k] + f·Voie[i-k-1],
  // so 5.75 reaches sample 5 only with .25·Voie[0]. Delays of 6, -7.5 and 1e300, and a NaN, add
  // nothing. Two zero delays double the signal.
  for (const Case& c : {Case{{0.25, 2.5}, {0.75, 1.75, 4.0, 8.5, 5.0, 6.0}},
                        Case{{-0.5}, {1.5, 3.0, 6.0, 4.0, 0.0, 0.0}},
                        Case{{5.75}, {0, 0, 0, 0, 0, 0.25}},
                        Case{{6.0, -7.5, 1e300, NAN}, {0, 0, 0, 0, 0, 0}},
                        Case{{0, 0, 3}, {2, 4, 8, 17, 2, 4}}}) {
    EXPECT_EQ(SumChannel(Radial({1, 2, 4, 8, 0, 0}), 0, c.taus), c.sum) << ::testing::PrintToString(c.taus);
  }
}

TEST_F(Scatter, TrialPeaksAreThoseOfTheWholeSum) {
  // Long enough for several blocks; holes cut at both ends and past them.
  std::vector<int32_t> v(5000);
  // The values run from -1000 to 1000; multiplying by 7919 modulo 2001 spreads them without any
  // pattern the block split could line up with.
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>((i * 7919) % 2001) - 1000;
  const Signature sig = Radial(v);
  TrialWorkspace w;
  for (const std::vector<double>& taus : std::vector<std::vector<double>>{
           {0}, {0.5, 1033.25, 4998.75}, {-4999.5, -120.125, 2047.875}, {5000, -5001}, {}}) {
    const std::vector<double> sum = SumChannel(sig, 0, taus);
    double peak = 0;
    // The peak is taken over the examined samples only, leaving 100 at each end: for 5000 samples,
    // that is 100 to 4899.
    for (size_t i = 100; i + 100 < sum.size(); ++i) peak = std::max(peak, std::fabs(sum[i]));
    // One workspace serves every delay list, so a Peaks call must not carry anything over from the
    // previous one.
    const TrialPeaks p = w.Peaks(sig, taus);
    EXPECT_EQ(p.channel[0], MmPerSecondPanel(peak, 1)) << ::testing::PrintToString(taus);
    EXPECT_EQ(p.ppv, p.channel[0]);
    // Only the radial channel is nonzero, so the vector sum equals the radial peak, though it goes
    // through MmPerSecond rather than the panel conversion.
    EXPECT_EQ(p.vectorSum, MmPerSecond(peak, 1));
  }
}

TEST_F(Scatter, SameSeedSameNumbersWhateverTheWorkers) {
  std::vector<int32_t> v(3000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(std::lround(1000 * std::sin(0.05 * i)));
  const Signature sig = Radial(v);
  const std::vector<double> times = {0, 25, 50, 75, 100};
  // The lambda flattens each trial's radial peak, PPV and vector sum into one list, in trial
  // order.
  auto run = [&](uint64_t seed, int workers) {
    const auto d = EachTrial(sig, times, Settings{3, 101, seed, workers});
    EXPECT_TRUE(d);
    std::vector<double> r;
    for (const TrialPeaks& p : *d) r.insert(r.end(), {p.channel[0], p.ppv, p.vectorSum});
    return r;
  };
  const std::vector<double> one = run(7, 1);
  // Equal lists for 1, 2, 3 and 8 workers show that each trial's draws depend on the seed and the
  // trial index, never on which worker runs the trial.
  for (int workers : {2, 3, 8}) EXPECT_EQ(run(7, workers), one) << workers << " workers";
  EXPECT_NE(run(8, 2), one);
  // The draws themselves are fixed: a stream of trial 0 under seed 1.
  TrialDraws a(1, 0), b(1, 0), c(1, 1);
  const double first = a.Normal();
  EXPECT_EQ(first, b.Normal());
  EXPECT_NE(first, c.Normal());
}

TEST_F(Scatter, SpreadsAndLostHolesAreThoseOfEachTrial) {
  // The run keeps columns, not trials: its numbers must be those of the
  // trials one by one, bit for bit.
  std::vector<int32_t> v(600);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(std::lround(900 * std::sin(0.07 * i)));
  static TableauSignalsismique r, t, z;
  r.fill(0), t.fill(0), z.fill(0);
  // The transverse channel is the radial one permuted and halved, and the vertical one is the
  // radial one reversed, so that the three channels peak at different places.
  for (size_t i = 0; i < v.size(); ++i) r[i] = v[i], t[i] = v[(i * 7) % v.size()] / 2, z[i] = v[v.size() - 1 - i];
  const Signature sig = MakeSignature(r, t, z, static_cast<int32_t>(v.size()), 1000, 0.5);
  struct Case {
    std::vector<double> times;
    double scatterMs;
  };
  // Holes near the end of the samples examined (100 .. 499) leave them in some trials.
  for (const Case& c : {Case{{0, 30, 60}, 2}, Case{{0, 200, 470}, 15}, Case{{0, 510}, 0}, Case{{0, 40}, 0}}) {
    // 257 trials split unevenly across 3 workers, which tests that the columns are gathered back
    // in trial order.
    const Settings settings{c.scatterMs, 257, 3, 3};
    const auto d = RunTrials(sig, c.times, settings);
    const auto each = EachTrial(sig, c.times, settings);
    ASSERT_TRUE(d && each);
    std::vector<double> ppv, vectorSum;
    std::array<std::vector<double>, kChannels> channel;
    int64_t lost = 0;
    for (const TrialPeaks& p : *each) {
      ppv.push_back(p.ppv);
      vectorSum.push_back(p.vectorSum);
      for (size_t k = 0; k < kChannels; ++k) channel[k].push_back(p.channel[k]);
      // This adds one per trial with at least one hole outside, not the number of such holes,
      // matching `trialsWithHolesOutside`.
      lost += p.holesOutside > 0;
    }
    const std::string what = ::testing::PrintToString(c.times) + " scatter " + std::to_string(c.scatterMs);
    auto same = [&](const Spread& a, const Spread& b) {
      EXPECT_EQ(a.p5, b.p5) << what;
      EXPECT_EQ(a.p50, b.p50) << what;
      EXPECT_EQ(a.p95, b.p95) << what;
      EXPECT_EQ(a.max, b.max) << what;
    };
    same(d->ppv, SpreadOf(ppv));
    same(d->vectorSum, SpreadOf(vectorSum));
    for (size_t k = 0; k < kChannels; ++k) same(d->channels[k], SpreadOf(channel[k]));
    std::sort(ppv.begin(), ppv.end());
    // Ppv() returns the trials' PPVs sorted ascending.
    EXPECT_EQ(d->Ppv(), ppv) << what;
    EXPECT_EQ(d->trials, 257);
    EXPECT_EQ(d->trialsWithHolesOutside, lost) << what;
  }
  // The cases above lose a hole in some trials, in all, or in none.
  EXPECT_GT(RunTrials(sig, {0, 200, 470}, Settings{15, 257, 3, 1})->trialsWithHolesOutside, 0);
  EXPECT_LT(RunTrials(sig, {0, 200, 470}, Settings{15, 257, 3, 1})->trialsWithHolesOutside, 257);
  EXPECT_EQ(RunTrials(sig, {0, 510}, Settings{0, 257, 3, 1})->trialsWithHolesOutside, 257);
}

TEST_F(Scatter, AHoleIsOutsideExactlyWhenItAddsNothingToThePeaks) {
  // Every sample 1: a hole adds to samples 100 .. 899 of 1,000 unless it
  // fires at 900 or later, or at -900 or earlier.
  const Signature sig = Radial(std::vector<int32_t>(1000, 1));
  TrialWorkspace w;
  // 899.999 still reaches sample 899 with weight .001 of sample 0, so it counts as inside. 900
  // reaches only sample -1, so it is outside. On the negative side, -900 first touches sample 1000
  // at sample 100, so it is outside too. A NaN counts as outside.
  for (double tau : {0.0, 899.0, 899.999, 900.0, 900.5, 1e9, -899.5, -899.999, -900.0, -900.5, -1e9, double(NAN)}) {
    const TrialPeaks p = w.Peaks(sig, {tau});
    EXPECT_EQ(p.holesOutside == 1, p.ppv == 0) << tau;
    EXPECT_EQ(p.holesOutside == 1, !FiresInsideExamined(tau, sig.n)) << tau;
  }
  // Of these four delays, 950 and -2000 miss samples 100 to 899.
  EXPECT_EQ(w.Peaks(sig, {0, 950, -2000, 10}).holesOutside, 2);
}

TEST_F(Scatter, StopsWhenTheProgressSaysSo) {
  const Signature sig = Radial(std::vector<int32_t>(1000, 1));
  // One worker stops at the third call. With two, the other may end every
  // trial before the caller's second call, so the run stops at the first.
  for (const auto& [workers, stopAt] : {std::pair{1, 3}, std::pair{2, 1}}) {
    int64_t seenTotal = 0, calls = 0;
    // The callback gets the trials done and the total, and returns false to stop. The calls are
    // counted so that the stop falls on call `stopAt`, and a stopped run returns no result.
    const auto d = RunTrials(sig, {0, 10}, Settings{1, 1000, 1, workers}, [&](int64_t done, int64_t total) {
      seenTotal = total;
      EXPECT_LE(done, total);
      return ++calls < stopAt;
    });
    EXPECT_FALSE(d) << workers << " workers";
    EXPECT_EQ(seenTotal, 1000);
    EXPECT_EQ(calls, stopAt) << workers << " workers";
  }
}

TEST_F(Scatter, PercentilesByLinearInterpolation) {
  struct Case {
    std::vector<double> values;
    Spread spread;
  };
  for (const Case& c : {Case{{5, 1, 4, 2, 3}, {1.2, 3, 4.8, 5}}, Case{{7}, {7, 7, 7, 7}},
                        Case{{0, 10}, {0.5, 5, 9.5, 10}}, Case{{}, {0, 0, 0, 0}}}) {
    // Each percentile interpolates at rank p·(n-1) in the sorted values. For 1 to 5, P5 is 1 +
    // .05·4 = 1.2 and P95 is 1 + .95·4 = 4.8. An empty list gives zeros.
    const Spread s = SpreadOf(c.values);
    EXPECT_DOUBLE_EQ(s.p5, c.spread.p5);
    EXPECT_DOUBLE_EQ(s.p50, c.spread.p50);
    EXPECT_DOUBLE_EQ(s.p95, c.spread.p95);
    EXPECT_EQ(s.max, c.spread.max);
  }
}

TEST_F(Scatter, ShareOverTheLimitWithItsWilsonInterval) {
  struct Case {
    int over, trials;
    double percent, low, high;  // percent
  };
  for (const Case& c : {Case{2, 10, 20, 5.668, 50.98}, Case{0, 20, 0, 0, 16.11}, Case{20, 20, 100, 83.89, 100},
                        Case{50, 100, 50, 40.38, 59.62}}) {
    std::vector<double> v(static_cast<size_t>(c.trials), 1.0);
    // The first `over` values are set to 3.0, above the limit of 2.0, and the rest stay at 1.0.
    // For example, 2 of 10 gives 20 %, with a Wilson interval of 5.668 to 50.98 %.
    std::fill(v.begin(), v.begin() + c.over, 3.0);
    const Share s = ShareOver(v, 2.0);
    EXPECT_EQ(s.over, c.over);
    EXPECT_DOUBLE_EQ(s.percent, c.percent);
    EXPECT_NEAR(s.low, c.low, 0.01) << c.over << "/" << c.trials;
    EXPECT_NEAR(s.high, c.high, 0.01) << c.over << "/" << c.trials;
  }
  EXPECT_EQ(ShareOver({2.0, 2.5}, 2.0).over, 1);  // on the limit is not over it
}

TEST_F(Scatter, DelayScanRows) {
  // The scan includes both ends. It is empty when `from` exceeds `to`.
  EXPECT_EQ(ScanDelays(10, 20, 2.5), (std::vector<double>{10, 12.5, 15, 17.5, 20}));
  const std::vector<double> tenths = ScanDelays(0, 1, 0.1);
  ASSERT_EQ(tenths.size(), 11u);
  EXPECT_EQ(tenths.back(), 1.0);
  EXPECT_EQ(ScanDelays(5, 5, 1), (std::vector<double>{5}));
  EXPECT_TRUE(ScanDelays(6, 5, 1).empty());
  // At 2000 samples per second, 12.5 ms is 25 samples, so the three holes fall at 0, 25 and 50.
  EXPECT_EQ(EvenTimes(3, 12.5, 2000), (std::vector<double>{0, 25, 50}));
  // Each delay is the double nearest to its decimal value, so it prints short.
  struct Decimal {
    double from, to, step;
    size_t index;
    const char* shortest;
  };
  // Index 77 of 10 to 40 in steps of 0.3 is 10 + 77·0.3 = 33.1, and index 5 of the third case is
  // 0.05 + 5·0.15 = 0.8. The last case shows that a nearest double can still print long.
  for (const Decimal& c : {Decimal{10, 40, 0.3, 77, "33.1"}, Decimal{0, 1, 0.1, 3, "0.3"},
                           Decimal{0.05, 2, 0.15, 5, "0.8"},
                           Decimal{1e-20, 1e-19, 1e-20, 2, "2.9999999999999997e-20"}}) {
    const std::vector<double> d = ScanDelays(c.from, c.to, c.step);
    ASSERT_GT(d.size(), c.index);
    EXPECT_EQ(ShortestDouble(d[c.index]), c.shortest) << c.from << ":" << c.to << ":" << c.step;
  }
  // Two holes of a single pulse: any delay that keeps the pulses apart gives
  // its height, a delay of 0 twice it (in mm/s); the first lowest P95 is named.
  std::vector<int32_t> v(400, 0);
  v[150] = 10;
  // A pulse of 10 at sample 150 with two holes: a delay of 0 stacks them to 20, while delays of 5
  // and 10 keep them apart at 10. The best row is index 1 because it is the first of the lowest.
  const auto scan = DelayScan(Radial(v), 2, {0, 5, 10}, Settings{0, 4, 1, 1});
  ASSERT_TRUE(scan);
  ASSERT_EQ(scan->rows.size(), 3u);
  EXPECT_EQ(scan->rows[0].ppv.p95, MmPerSecondPanel(20, 1));
  EXPECT_EQ(scan->rows[1].ppv.p95, MmPerSecondPanel(10, 1));
  EXPECT_EQ(scan->best, 1u);
}

TEST_F(Scatter, RunsThatWouldLoseHolesOrLastForeverAreRefused) {
  // 1,000 samples at 1,000 per second: the peaks examine samples 100 .. 899,
  // so a hole must fire before 900 ms and after -900 ms.
  struct Case {
    std::vector<double> times;  // in samples
    double scatterMs;
    std::optional<std::vector<double>> delays;
    std::string problem;  // the start of the refusal; empty when none
  };
  // Reach is the last fire time plus three deviations. For example, 800 + 3·33 = 899 is allowed,
  // while 800 + 3·33.4 = 900.2 is refused. On the negative side, -850 - 3·16 = -898 stays inside,
  // but -850 - 3·17 = -901 does not. With a scan, the last of three holes fires at twice the
  // delay: 2·440 + 6 = 886 passes, and 2·450 + 6 = 906 fails.
  const std::vector<Case> cases = {
      {{0, 800}, 33, std::nullopt, ""},
      {{0, 800}, 33.4, std::nullopt, "the last hole fires at 800.00 ms, and three standard deviations of scatter "
                                     "(100.20 ms) later is past 899.00 ms, the last sample the peaks examine "
                                     "(sample 899 of 1000)"},
      {{0, 900}, 0, std::nullopt, "the last hole fires at 900.00 ms, past 899.00 ms"},
      {{-850, 0}, 16, std::nullopt, ""},
      {{-850, 0}, 17, std::nullopt, "the first hole fires at -850.00 ms"},
      {{0, 100, 200}, 2, std::vector<double>{100, 440}, ""},
      {{0, 100, 200}, 2, std::vector<double>{100, 450}, "at the scan's largest delay, 450.00 ms, the last hole"},
      {{0, 100, 200}, 1e300, std::nullopt, "the last hole"},
  };
  for (const Case& c : cases) {
    // ReachProblem is given 1,000 samples at 1,000 per second, so that milliseconds and samples
    // coincide here.
    const std::optional<Problem> refusal = ReachProblem(1000, 1000, c.times, c.scatterMs, c.delays);
    const std::string problem = refusal ? refusal->text : "";
    if (refusal) {
      EXPECT_EQ(refusal->kind, ProblemKind::Refused);
    }
    EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << problem;
    EXPECT_EQ(problem.empty(), c.problem.empty()) << problem;
  }
  EXPECT_EQ(ScanWorkProblem(1000, 10000), "");
  // The limit is on the product: 10,000,000 times 10,000 is far over a scan's 10,000,000 trials.
  EXPECT_EQ(ScanWorkProblem(10000000, 10000),
            "10000000 trials at each of 10000 delays make 100000000000 trials; a scan runs at most 10000000 (fewer "
            "trials or fewer delays)");
  Request r;
  // 100000 trials over the delays 0 to 100 in steps of 1 make 101 delays and 10,100,000 trials.
  // This is reported as a bad value, and the request's delays stay unset.
  const Problems p = ReadInput({"1", "100000", "", true, "0", "100", "1"}, r);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].kind, ProblemKind::BadValue);
  EXPECT_EQ(p[0].text.substr(0, 49), "100000 trials at each of 101 delays make 10100000");
  EXPECT_FALSE(r.delays);
}

}  // namespace
}  // namespace gvx::testing
