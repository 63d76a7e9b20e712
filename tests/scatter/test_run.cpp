// The one entry point of a scatter run: its stages and progress over the
// whole run, its refusals and notes as problems, a stop at any stage, and the
// request read from the loaded record and sequence.
#include <cmath>

#include "analyses/AnalysesFixture.h"
#include "analyses/FiringSequence.h"
#include "common/Fixed.h"
#include "scatter/ScatterChart.h"
#include "scatter/ScatterInput.h"
#include "scatter/ScatterRun.h"

namespace gvx::testing {
namespace {

using namespace gvx::scatter;

// 2,000 samples at 1,000 per second of a radial wave, the others zero.
Signature Wave() {
  static TableauSignalsismique r, zero;
  r.fill(0);
  zero.fill(0);
  for (size_t i = 0; i < 2000; ++i) r[i] = static_cast<int32_t>(std::lround(900 * std::sin(0.05 * i)));
  return MakeSignature(r, zero, zero, 2000, 1000, 1);
}

Request ScanRequest() {
  Request r;
  r.signature = Wave();
  r.times = {0, 20, 40, 60};
  r.settings = Settings{2, 150, 5, 2};
  r.limit = 1.5;
  r.delays = std::vector<double>{10, 20, 30};
  r.bestDelayTrials = true;
  return r;
}

class ScatterRun : public AnalysesTest {};

TEST_F(ScatterRun, EveryStageAsItsOwnRoutineGivesIt) {
  const Request r = ScanRequest();
  std::vector<int64_t> done;
  Outcome out = scatter::Run(r, [&](int64_t d, int64_t total) {
    EXPECT_EQ(total, 150 * (1 + 3 + 1));
    done.push_back(d);
    return true;
  });
  ASSERT_TRUE(out.Complete());
  EXPECT_TRUE(out.problems.empty());
  // Progress climbs over the whole run, to its end.
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back(), RunTrialCount(r));

  const auto d = RunTrials(r.signature, r.times, r.settings);
  const auto scan = DelayScan(r.signature, 4, *r.delays, r.settings);
  ASSERT_TRUE(d && scan && out.scan && out.best && out.share && out.bestShare);
  EXPECT_EQ(out.distribution.ppvSorted, d->ppvSorted);
  EXPECT_EQ(out.share->over, ShareOver(d->Ppv(), 1.5).over);
  ASSERT_EQ(out.scan->rows.size(), scan->rows.size());
  for (size_t k = 0; k < scan->rows.size(); ++k) EXPECT_EQ(out.scan->rows[k].ppv.p95, scan->rows[k].ppv.p95);
  // The best delay's trials are its row's draws again.
  const ScanRow& best = out.scan->rows[out.scan->best];
  EXPECT_EQ(out.best->ppv.p50, best.ppv.p50);
  EXPECT_EQ(out.best->ppv.p95, best.ppv.p95);

  // Without the best delay's trials, the progress does not count them.
  Request plain = r;
  plain.bestDelayTrials = false;
  EXPECT_EQ(RunTrialCount(plain), 150 * 4);
  EXPECT_FALSE(scatter::Run(plain).best);

  // The charts take the trials' PPV out of the outcome, titled with the run.
  const std::optional<ChartData> bestChart = BestDelayChart(r, out);
  const ChartData chart = RunChart(r, out);
  EXPECT_EQ(chart.ppv, d->ppvSorted);
  EXPECT_TRUE(chart.scan);
  EXPECT_EQ(chart.title, RunTitle(4, r.settings));
  ASSERT_TRUE(bestChart);
  EXPECT_FALSE(bestChart->scan);
  EXPECT_EQ(bestChart->title, "Best delay " + fixed(best.delayMs, 15, 2) + " ms: " + chart.title);
}

TEST_F(ScatterRun, AStopAtAnyStageLeavesNoResult) {
  const Request r = ScanRequest();
  // The first trials, the scan, then the best delay's trials.
  for (int64_t stopAfter : {int64_t{0}, int64_t{200}, int64_t{600}}) {
    const Outcome out = scatter::Run(r, [&](int64_t done, int64_t) { return done <= stopAfter; });
    EXPECT_TRUE(out.stopped) << stopAfter;
    EXPECT_FALSE(out.Complete());
    EXPECT_FALSE(out.scan) << stopAfter;
    EXPECT_FALSE(out.best) << stopAfter;
    EXPECT_TRUE(out.problems.empty());
  }
}

TEST_F(ScatterRun, RefusalsRunNothingAndLostHolesAreNoted) {
  struct Case {
    const char* what;
    double scatterMs, coefVitesse;
    std::vector<double> times;
    ProblemKind kind;
    std::string text;  // the start of the first problem; empty for none
  };
  const std::vector<Case> cases = {
      {"inside", 1, 1, {0, 20}, ProblemKind::Note, ""},
      {"may leave the record", 700, 1, {0, 20}, ProblemKind::Refused, "the last hole fires at 20.00 ms"},
      // 900 counts are a finite velocity, four holes of them are not.
      {"a sum beyond numbers", 1, 2e305, {0, 1, 2, 3}, ProblemKind::Unreadable,
       "the record's velocity factor is 2e+305 (sensitivity \"x\" on line 7): the sum of 4 holes' velocities"},
      // Three standard deviations of 620 ms stay inside; a few draws do not.
      {"lost holes", 620, 1, {0, 20}, ProblemKind::Note, " of 3000 trials lost a hole outside the record"},
  };
  for (const Case& c : cases) {
    Request r;
    r.signature = Wave();
    r.signature.coefVitesse = c.coefVitesse;
    r.signature.sensitivity = "x";
    r.times = c.times;
    r.settings = Settings{c.scatterMs, 3000, 1, 2};
    int calls = 0;
    const Outcome out = scatter::Run(r, [&](int64_t, int64_t) { return ++calls > 0; });
    if (c.text.empty()) {
      EXPECT_TRUE(out.problems.empty()) << c.what;
      continue;
    }
    ASSERT_FALSE(out.problems.empty()) << c.what;
    EXPECT_EQ(out.problems[0].kind, c.kind) << c.what;
    EXPECT_NE(out.problems[0].text.find(c.text), std::string::npos) << c.what << ": " << out.problems[0].text;
    EXPECT_EQ(out.Complete(), c.kind == ProblemKind::Note) << c.what;
    EXPECT_EQ(calls > 0, c.kind == ProblemKind::Note) << c.what;
    EXPECT_EQ(Check(r).empty(), c.kind == ProblemKind::Note) << c.what;
  }
}

TEST_F(ScatterRun, RequestReadFromTheLoadedRecordAndSequence) {
  FakeWindow w;
  const std::string examples = std::getenv("GVX_EXAMPLES") ? std::getenv("GVX_EXAMPLES") : "";
  w(ChargeEnregistrement(examples + "/quarry_blast_1024hz.gvx"));
  ASSERT_TRUE(Etat.SignalCharge);
  Request r;
  // A sequence ended by its first time: no firing time, and the request stays as it was.
  Etat.TempsDeDepart.fill(-1);
  ASSERT_EQ(ReadLoadedSequence(r).size(), 1u);
  EXPECT_EQ(ReadLoadedSequence(r)[0].text, "the firing sequence holds no firing time");
  EXPECT_TRUE(r.times.empty());
  LectureValeurTempsDeDepart(examples + "/sequence.txt");
  EXPECT_TRUE(ReadLoadedSequence(r).empty());
  EXPECT_EQ(r.times, LoadedFiringTimes());
  EXPECT_TRUE(ReadLoadedSignature(r).empty());
  EXPECT_EQ(r.signature.n, Etat.NombreEchantillons);
  EXPECT_EQ(r.signature.sensitivity, Etat.Sensibilite);

  // Equipment 106 holds accelerations: refused, the signature kept as it was.
  w(ChargeEnregistrement(examples + "/tunnel_blast_accel_4096hz.gvx"));
  ASSERT_EQ(Etat.NumeroAppareil, 106);
  const Problems p = ReadLoadedSignature(r);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].kind, ProblemKind::Unreadable);
  EXPECT_EQ(p[0].text.substr(0, 43), "the motion channels of equipment 106 hold a");
  EXPECT_NE(r.signature.n, Etat.NombreEchantillons);
}

}  // namespace
}  // namespace gvx::testing
