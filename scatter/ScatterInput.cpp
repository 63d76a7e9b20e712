/*
 * Reads and checks what a simulation needs. The loaded sequence and record in Etat become the
 * request's firing times and signature, and the typed texts become its scatter, trials, limit and
 * scan delays. Each reader returns at its first problem and writes to the request only after every
 * check has passed. ScanWorkProblem and ReachProblem refuse scans that are too large and firing
 * times that leave the examined samples; RunTitle names a run in one line.
 */
#include "scatter/ScatterInput.h"

#include <algorithm>
#include <cmath>

#include "analyses/Measurable.h"
#include "common/Conversions.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"

namespace gvx::scatter {

namespace {

// An empty string also counts as blank.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// A finite number in the user's decimal separator.
bool Number(const std::string& text, double& v) { return TryStrToFloat(text, v) && std::isfinite(v); }

// Why the loaded record cannot be a signature; empty when it can.
std::string SignatureProblem() {
  // The checks run in order, and the first failing one gives the reason.
  if (HoldsAccelerations(Etat.NumeroAppareil))
    return "the motion channels of equipment 106 hold accelerations (mg); the simulation adds velocities";
  // Peaks examine samples 100 to N-101, so 200 samples would leave samples 100 to 99, which is
  // nothing.
  if (Etat.NombreEchantillons <= 200)
    return "the record holds " + std::to_string(Etat.NombreEchantillons) +
           " samples; peaks examine samples 100 to N-101 only, so at least 201 are needed";
  // Written as a negation so that a NaN factor is refused too.
  if (!(std::isfinite(Etat.CoefVitesse) && Etat.CoefVitesse > 0))
    return "the record's velocity factor is " + ShortestDouble(Etat.CoefVitesse) + " (sensitivity \"" +
           Etat.Sensibilite + "\" on line 7): velocities would be wrong";
  if (std::string infinies = NonFiniteVelocities(); !infinies.empty()) return infinies;
  // A blast of zeros sums to zeros whatever the delays.
  if (NoMotionRecorded()) return kNoMotionRecorded;
  return {};
}

}  // namespace

Problems ReadLoadedSequence(Request& request) {
  std::vector<double> times = LoadedFiringTimes();
  // Problems are reported at position 0.
  if (times.empty()) return {{ProblemKind::Unreadable, 0, "the firing sequence holds no firing time"}};
  request.times = std::move(times);
  return {};
}

Problems ReadLoadedSignature(Request& request) {
  if (const std::string problem = SignatureProblem(); !problem.empty())
    return {{ProblemKind::Unreadable, 0, problem}};
  request.signature = SignatureOfLoadedRecord();
  return {};
}

std::vector<double> LoadedFiringTimes() {
  std::vector<double> times;
  for (int32_t t : Etat.TempsDeDepart) {
    // A negative time ends the list; later entries are ignored.
    if (t < 0) break;
    times.push_back(t);
  }
  return times;
}

std::string RunTitle(size_t holes, const Settings& s) {
  return std::to_string(holes) + (holes == 1 ? " hole, " : " holes, ") + std::to_string(s.trials) +
         " trials, scatter " + fixed(s.scatterMs, 15, 2) + " ms, seed " + std::to_string(s.seed);
}

Problems ReadInput(const InputTexts& in, Request& request) {
  const auto bad = [](std::string text) { return Problems{{ProblemKind::BadValue, 0, std::move(text)}}; };
  double scatterMs = 0, limit = 0;
  // The checks run field by field, and the first unusable value is the one reported. The negated
  // comparisons refuse NaN as well.
  if (!Number(in.scatterMs, scatterMs) || !(scatterMs >= 0))
    return bad("The scatter '" + in.scatterMs + "' is not a number of milliseconds, 0 or more");
  int32_t trials = 0;
  if (!TryStrToInt(in.trials, trials) || trials < 1 || trials > kMostDialogTrials)
    return bad("The trials '" + in.trials + "' are not a whole number from 1 to " + IntToStr(kMostDialogTrials));
  // An empty limit means no limit; a typed one must be above 0.
  const bool limited = !IsBlank(in.limit);
  if (limited && (!Number(in.limit, limit) || !(limit > 0)))
    return bad("The limit '" + in.limit + "' is not a peak velocity above 0 mm/s");
  std::optional<std::vector<double>> delays;
  if (in.scan) {
    double from = 0, to = 0, step = 0;
    if (!Number(in.from, from) || !(from >= 0))
      return bad("The scan's first delay '" + in.from + "' is not a number of milliseconds, 0 or more");
    if (!Number(in.to, to) || !(to >= 0))
      return bad("The scan's last delay '" + in.to + "' is not a number of milliseconds, 0 or more");
    if (!Number(in.step, step) || !(step > 0))
      return bad("The scan's step '" + in.step + "' is not a number of milliseconds above 0");
    if (from > to) return bad("The scan's first delay is after its last");
    // The delays are counted before ScanDelays builds them, so an oversized scan is never
    // allocated. For example, 0 to 100 ms by 0.01 gives 10000, which is refused.
    if ((to - from) / step >= static_cast<double>(kMostScanDelays))
      return bad("The scan holds more than " + IntToStr(static_cast<int64_t>(kMostScanDelays)) + " delays");
    delays = ScanDelays(from, to, step);
    if (std::string work = ScanWorkProblem(trials, delays->size()); !work.empty()) return bad(std::move(work));
  }
  // Reached only when every value is usable, so a refused input leaves the request unchanged.
  request.settings.scatterMs = scatterMs;
  request.settings.trials = trials;
  request.limit = limited ? std::optional(limit) : std::nullopt;
  request.delays = std::move(delays);
  return {};
}

std::string ScanWorkProblem(int64_t trials, size_t delays) {
  // The product is taken in double so a large trial count times delays cannot overflow.
  const double work = static_cast<double>(trials) * static_cast<double>(delays);
  if (work <= static_cast<double>(kMostScanTrials)) return {};
  // The exact integer product is printed only below 9e18, where the int64 multiplication fits.
  const std::string all = work < 9e18 ? IntToStr(trials * static_cast<int64_t>(delays)) : ShortestDouble(work);
  return std::to_string(trials) + " trials at each of " + std::to_string(delays) + " delays make " + all +
         " trials; a scan runs at most " + IntToStr(kMostScanTrials) + " (fewer trials or fewer delays)";
}

std::optional<Problem> ReachProblem(int32_t samples, double rate, const std::vector<double>& times,
                                    double scatterMs, const std::optional<std::vector<double>>& delaysMs) {
  // Without times or a positive rate there is nothing to check.
  if (times.empty() || !(rate > 0)) return std::nullopt;
  // Three standard deviations of scatter, converted from ms to samples. For example, 2 ms at 1024
  // samples per second gives 6.144 samples.
  const double spread = 3 * scatterMs * rate / 1000;  // in samples
  const auto ms = [rate](double samples) { return fixed(samples * 1000 / rate, 15, 2) + " ms"; };
  const auto check = [&](const std::vector<double>& t, const std::string& where) -> std::string {
    const auto [first, last] = std::minmax_element(t.begin(), t.end());
    std::string what;
    // The late end is checked first, so at most one message comes from each set of times.
    if (!FiresInsideExamined(*last + spread, samples))
      what = "the last hole fires at " + ms(*last) +
             (spread > 0 ? ", and three standard deviations of scatter (" + ms(spread) + ") later is" : ",") +
             " past " + ms(samples - kExaminedEdge - 1) + ", the last sample the peaks examine (sample " +
             std::to_string(samples - kExaminedEdge - 1) + " of " + std::to_string(samples) + ")";
    else if (!FiresInsideExamined(*first - spread, samples))
      what = "the first hole fires at " + ms(*first) + ", and three standard deviations of scatter (" + ms(spread) +
             ") earlier its motion would be over before the first sample the peaks examine (sample " +
             std::to_string(kExaminedEdge) + ")";
    if (what.empty()) return {};
    return where + what +
           ": a hole fired there adds nothing to the peaks. Use less scatter, earlier firing times or a longer "
           "signature record";
  };
  std::string problem = check(times, "");
  // The scan is checked only when the nominal times pass. Its largest delay spreads evenly fired
  // holes the furthest, so that delay is the one tested.
  if (problem.empty() && delaysMs && !delaysMs->empty()) {
    const double largest = *std::max_element(delaysMs->begin(), delaysMs->end());
    problem = check(EvenTimes(static_cast<int32_t>(times.size()), largest, rate),
                    "at the scan's largest delay, " + fixed(largest, 15, 2) + " ms, ");
  }
  if (problem.empty()) return std::nullopt;
  return Problem{ProblemKind::Refused, 0, std::move(problem)};
}

}  // namespace gvx::scatter
