// One record's pages of the blast report: details, peaks, verdicts, the site
// law's prediction, the compliance chart and the traces.
#include <algorithm>
#include <string>
#include <vector>

#include "blastreport/BlastPages.h"
#include "blastreport/PageSheet.h"
#include "common/Fixed.h"
#include "print/ImpressionSignal.h"
#include "records/AnalysisState.h"
#include "sitelaw/Significant.h"
#include "sitelaw/TableStudy.h"
#include "standards/VerdictText.h"
#include "views/ComplianceChart.h"
#include "views/Scales.h"

namespace gvx::blastreport {

namespace {

constexpr const char* kTitle = "Blast vibration report";

// Where the sections of the first page begin, cm.
constexpr double kDetailsTop = 2.5;
constexpr double kSignaturePitch = 0.75;
constexpr double kHeadingPitch = 0.55;  // a section's heading, 10 points
constexpr double kGap = 0.2;            // between a section and the separator after it
// The traces at the foot of the first page.
constexpr double kTraceBlock = 8.4;

double DetailsBottom() { return kDetailsTop + 7 * kPitch9 + kSignaturePitch + 2 * kPitch8; }

// Rows of the peaks table after its title row: three channels, the vector
// sum, the air.
double PeaksHeight() { return kHeadingPitch + 6 * kPitch8; }

double VerdictsHeight(const RecordReport& r) {
  return kHeadingPitch + kPitch8 + (r.rules.empty() ? kPitch8 : r.rules.size() * (kPitch8 + kPitch7));
}

double PredictionHeight(const RecordReport& r) { return r.prediction ? kHeadingPitch + 2 * kPitch8 : 0; }

// The foot of the first page's sections above the chart, cm.
double SectionsBottom(const RecordReport& r) {
  double y = DetailsBottom() + kGap;
  y += kGap + PeaksHeight() + kGap;
  y += kGap + VerdictsHeight(r) + kGap;
  if (r.prediction) y += kGap + PredictionHeight(r) + kGap;
  return y;
}

// The traces stand on the first page when they fit under the sections on
// either paper: the count is the same whatever the paper.
bool TracesOnFirstPage(const RecordReport& r) {
  return SectionsBottom(r) + kGap + kTraceBlock <= std::min(ContentBottom(Paper::A4), ContentBottom(Paper::Letter));
}

// The rule whose chart the page shows, with its verdict; null for none.
const RuleResult* ChartOf(const RecordReport& r) {
  if (r.chartRule < 0 || static_cast<size_t>(r.chartRule) >= r.rules.size()) return nullptr;
  const RuleResult& c = r.rules[static_cast<size_t>(r.chartRule)];
  if (!c.rule || !c.verdict || !HasComplianceChart(*c.rule)) return nullptr;
  return &c;
}

std::string WithUnit(const std::string& number, const char* unit) { return number + " " + unit; }

std::string Optional(const std::optional<double>& v, int decimals, const char* unit) {
  return v ? WithUnit(sitelaw::ValueCell(*v, decimals), unit) : std::string();
}

void Heading(Sheet& s, double y, const std::string& text) {
  s.Font(10);
  s.Text(1.5, y, text);
}

// The heading block: what the record says of itself, what the user told of
// the blast, the people, the notes.
double DrawDetails(Sheet& s, const RecordReport& r) {
  const BlastDetails& d = r.details;
  constexpr double L = 1.5, V = 4.9, R = 10.6, RV = 14.3;
  constexpr double leftWidth = 10.3 - V, rightWidth = 19.5 - RV;
  double y = kDetailsTop;
  const auto row = [&](const char* left, const std::string& leftValue, const char* right,
                       const std::string& rightValue, double pitch = kPitch9) {
    s.Font(9);
    s.Text(L, y, left);
    s.Detail(V, y, leftWidth, pitch, leftValue);
    if (*right) {
      s.Text(R, y, right);
      s.Detail(RV, y, rightWidth, pitch, rightValue);
    }
    y += pitch;
  };
  const std::string when = r.date.empty() && r.hour.empty() ? std::string() : r.date + "   " + r.hour;
  row("Date and time", when, "Location", d.location);
  s.Font(9);
  s.Text(L, y, "File");
  s.TextMiddle(V, y, 19.5 - V, r.file);
  y += kPitch9;
  row("Record number", std::to_string(r.recordNumber), "Distance", Optional(d.distance, 1, "m"));
  row("Instrument number", std::to_string(r.equipmentNumber), "Charge per delay", Optional(d.charge, 2, "kg"));
  row("Sensitivity", r.sensitivity, "Scaled distance D/\u221AW",
      r.groundScaledDistance ? Optional(r.groundScaledDistance, 2, "m/kg^1/2") + " (ground)" : "");
  row("Instrument", d.instrument, "Scaled distance D/\u221BW",
      r.airScaledDistance ? Optional(r.airScaledDistance, 2, "m/kg^1/3") + " (air)" : "");
  row("Calibrated", d.calibrated, "", "");
  row("Measured by", d.measuredBy, "Analysed by", d.analysedBy, kSignaturePitch);
  // Notes: two lines at most, cut between words; the rest elided.
  s.Font(9);
  s.Text(L, y, "Notes");
  s.Font(8);
  std::string rest = d.notes;
  const int32_t width = s.X(19.5 - V);
  for (int line = 0; line < 2 && !rest.empty(); ++line) {
    std::string take = rest;
    if (line == 0 && s.c.TextWidth(rest) > width) {
      // The longest run of whole words that fits.
      size_t cut = rest.size();
      while (cut != std::string::npos && cut > 0 && s.c.TextWidth(rest.substr(0, cut)) > width)
        cut = rest.rfind(' ', cut - 1);
      if (cut != std::string::npos && cut > 0) take = rest.substr(0, cut);
    }
    s.TextEnd(V, y + line * kPitch8, 19.5 - V, take);
    rest = take.size() < rest.size() ? rest.substr(take.size() + 1) : std::string();
  }
  return DetailsBottom();
}

double DrawPeaks(Sheet& s, const RecordReport& r, double y) {
  Heading(s, y, "Peaks");
  y += kHeadingPitch;
  // The in/s column only when a US rule is asked.
  std::vector<double> x = {1.5, 5.0, 7.3, 9.4, 11.4, 13.6, 16.2};
  s.Font(8);
  const char* titles[7] = {"channel", "peak", "", "frequency", "time of peak", "acceleration", "displacement"};
  for (size_t k = 0; k < 7; ++k) s.Text(x[k], y, titles[k]);
  y += kPitch8;
  const auto cells = [&](const std::vector<std::string>& v) {
    for (size_t k = 0; k < v.size() && k < x.size(); ++k)
      if (!v[k].empty()) s.Text(x[k], y, v[k]);
    y += kPitch8;
  };
  const auto inches = [&](double mm) {
    return r.usUnits && !r.accelerometer ? fixed(mm / 25.4, 6, 3) + " in/s" : std::string();
  };
  const char* names[3] = {"Radial", "Transverse", "Vertical"};
  for (size_t k = 0; k < 3; ++k) {
    const MotionPeak& m = r.motion[k];
    cells({names[k], WithUnit(m.peak.ValueText(), m.peak.unit), inches(m.peak.value),
           WithUnit(m.peak.HertzText(), "Hz"), WithUnit(VectorSumTimeText(m.time), "s"),
           m.acceleration ? WithUnit(fixed(*m.acceleration, 4, 3), "g") : "",
           m.displacement ? WithUnit(fixed(*m.displacement, 4, 3), "mm") : ""});
  }
  // An accelerometer has no vector sum of velocities: the row is left out.
  if (r.vectorSum)
    cells({"Vector sum", WithUnit(VectorSumText(*r.vectorSum), "mm/s"), inches(*r.vectorSum), "",
           r.vectorSumTime ? WithUnit(VectorSumTimeText(*r.vectorSumTime), "s") : ""});
  const std::string hertz = WithUnit(ChannelPeak{0, 0, "", r.acousticHertz}.HertzText(), "Hz");
  if (r.acousticPascals && *r.acousticPascals == 0 && !r.acousticDecibels) {
    cells({"Air overpressure", "none recorded"});
  } else if (r.acousticPascals || r.acousticDecibels) {
    cells({"Air overpressure", r.acousticPascals ? WithUnit(fixed(*r.acousticPascals, 4, 1), "Pa") : "",
           r.acousticDecibels ? WithUnit(fixed(*r.acousticDecibels, 4, 1), "dB(L)") : "", hertz});
  } else {
    // The level as the information panel gives it.
    cells({"Air overpressure", WithUnit(r.acoustic.ValueText(), r.acoustic.unit), "", hertz});
  }
  return y;
}

double DrawVerdicts(Sheet& s, const RecordReport& r, double y) {
  Heading(s, y, "Verdicts");
  y += kHeadingPitch;
  const double x[7] = {1.5, 5.5, 7.3, 9.2, 11.4, 13.6, 15.5};
  const char* titles[7] = {"rule", "verdict", "channel", "measured", "allowed", "margin", "frequency"};
  s.Font(8);
  for (size_t k = 0; k < 7; ++k) s.Text(x[k], y, titles[k]);
  y += kPitch8;
  if (r.rules.empty()) {
    s.Text(x[0], y, "No rule asked.");
    return y + kPitch8;
  }
  for (const RuleResult& rr : r.rules) {
    s.Font(8);
    s.TextEnd(x[0], y, x[1] - x[0] - 0.2, rr.rule ? rr.rule->name : std::string());
    std::string method;
    if (rr.verdict) {
      const standards::Verdict& v = *rr.verdict;
      s.Font(8, v.complies ? clBlack : clRed);
      s.Text(x[1], y, standards::VerdictWord(v));
      s.Font(8);
      s.Text(x[2], y, v.channel);
      s.Text(x[3], y, standards::LimitValueText(v.measured, v.unit) + " " + v.unit);
      s.Text(x[4], y, standards::LimitValueText(v.allowed, v.unit) + " " + v.unit);
      s.Text(x[5], y, standards::MarginText(v, 6, 1) + " %");
      s.Text(x[6], y, standards::VerdictHertzText(v.frequency) + " Hz");
      method = v.method;
    } else {
      s.Text(x[1], y, "not checked");
      method = rr.refusal;
    }
    y += kPitch8;
    s.Font(7);
    s.TextEnd(1.9, y, 19.5 - 1.9, method);
    y += kPitch7;
  }
  return y;
}

double DrawPrediction(Sheet& s, const Prediction& p, double y) {
  Heading(s, y, "Site law");
  y += kHeadingPitch;
  const char* unit = p.airblast ? "Pa" : "mm/s";
  const char* sd = p.airblast ? "m/kg^1/3" : "m/kg^1/2";
  s.Font(8);
  s.Text(1.5, y, std::string(p.airblast ? "peak overpressure" : "PPV") + " = K SD^-beta, K = " +
                     sitelaw::Significant(p.law.k, 3) + ", beta = " + sitelaw::Significant(p.law.beta, 3) +
                     (p.law.fitted ? ", fitted to " + std::to_string(p.law.n) + " events" : ", as given"));
  y += kPitch8;
  std::string line = "At this blast's scaled distance " + WithUnit(sitelaw::ValueCell(p.scaledDistance, 2), sd) +
                     ": predicted " + WithUnit(sitelaw::ValueCell(p.predicted, 2), unit);
  if (p.bound)
    line += ", upper bound (" + fixed(p.law.confidence * 100, 15, 1) + " %) " +
            WithUnit(sitelaw::ValueCell(*p.bound, 2), unit);
  line += "; measured " + WithUnit(sitelaw::ValueCell(p.measured, 2), unit);
  s.TextEnd(1.5, y, 18, line);
  return y + kPitch8;
}

// The four traces of the loaded record, whole, as the raw report draws them:
// axes from `left` to `right` cm, the first at `first`, then every `pitch`.
void DrawTraces(Sheet& s, double columnLeft, double left, double right, double first, double pitch, double height) {
  TextesPanneau whole;  // an empty window: the whole record
  whole.EdtTmin = whole.EdtTmax = "0";
  const double acoustic = AcousticScale();
  const RawGround raw = RawGroundTraces();
  const LabelColumn column = ColumnBetween(s.page, columnLeft, 20);
  // The printed raw report's style, its peak label nearer the peak: the traces lie closer here.
  TraceStyle style = PageTrace(s.page, column);
  style.labelAbove = s.Y(0.3);
  style.labelBelow = s.Y(0.05);
  // A long record has many samples to each of the page's dots: those the page can show.
  style.thin = true;
  struct Trace {
    const char* name;
    const TableauSignalsismique& channel;
    Couleur colour;
    double scale;
    Quantity quantity;
  };
  const Trace traces[4] = {{"Air", Etat.VoieAcoustique, clRed, acoustic, Quantity::Pressure},
                           {"Rad", Etat.VoieRadiale, clBlue, raw.scale, raw.quantity},
                           {"Tran", Etat.VoieTransverse, clBlue, raw.scale, raw.quantity},
                           {"Vert", Etat.VoieVerticale, clGreen, raw.scale, raw.quantity}};
  for (size_t k = 0; k < 4; ++k) {
    const Trace& t = traces[k];
    const double y = first + k * pitch;
    s.Font(7, t.colour);
    s.Text(columnLeft + 0.2, y - 0.25, t.name);
    DrawTrace(s.c, whole, t.channel, t.colour, {s.X(left), s.Y(y), s.X(right - left), s.Y(height)}, t.scale,
              t.quantity, style);
  }
  s.Font(8);
}

void DrawChart(Sheet& s, const RecordReport& r, const RuleResult& c, const ChartBox& box, double headingY) {
  Heading(s, headingY, "Compliance chart: " + c.rule->name);
  DrawComplianceChart(s.c, *c.rule, r.settings, *c.verdict, box);
}

// The traces across the page from `top` down to `bottom` cm (at least
// kTraceBlock), spread over the room there is.
void DrawTraceBlock(Sheet& s, double top, double bottom) {
  Heading(s, top, "Traces");
  const double pitch = std::clamp((bottom - top - 2.25) / 3, 1.95, 2.6);
  DrawTraces(s, 1, 2.2, 19.5, top + 1.45, pitch, 0.45 * pitch / 1.95);
}

// The second page: the chart across the page with its legend and the
// verdict in words under it, then the traces when the first page had no
// room for them.
void DrawSecondPage(Sheet& s, const RecordReport& r, Paper paper) {
  double top = 3.0;
  if (const RuleResult* c = ChartOf(r)) {
    // Lower when the traces follow it on this page.
    const double height = TracesOnFirstPage(r) ? 10 : 7;
    const ChartBox box{s.X(3.2), s.Y(top + 1.1), s.X(18.3), s.Y(top + 1.1 + height)};
    DrawChart(s, r, *c, box, top);
    const ComplianceMargins room = ComplianceChartMargins(s.c, *c->rule, *c->verdict, box.right - box.left);
    top = (box.bottom + room.below) / s.page.FacteurY + 0.5;
  }
  if (!TracesOnFirstPage(r)) DrawTraceBlock(s, top, ContentBottom(paper));
}

}  // namespace

int BlastPageCount(const RecordReport& report, Paper) {
  // The chart, with its legend and the verdict in words, takes a page of its own.
  return ChartOf(report) || !TracesOnFirstPage(report) ? 2 : 1;
}

void DrawBlastPages(PrintJob& job, bool first, const RecordReport& report, Paper paper, PageNumbers& numbers) {
  if (first) job.SetPortrait();
  Sheet s(first ? job.Begin() : job.NewPage(), paper);
  s.Frame(kTitle, "");
  double y = DrawDetails(s, report) + kGap;
  s.Separator(y);
  y = DrawPeaks(s, report, y + kGap) + kGap;
  s.Separator(y);
  y = DrawVerdicts(s, report, y + kGap) + kGap;
  s.Separator(y);
  if (report.prediction) {
    y = DrawPrediction(s, *report.prediction, y + kGap) + kGap;
    s.Separator(y);
  }
  if (TracesOnFirstPage(report)) DrawTraceBlock(s, y + kGap, ContentBottom(paper));
  s.Number(numbers);
  if (BlastPageCount(report) == 1) return;
  Sheet second(job.NewPage(), paper);
  second.Frame(kTitle + std::string(" (continued)"), report.file + "   " + report.date + "   " + report.hour);
  DrawSecondPage(second, report, paper);
  second.Number(numbers);
}

}  // namespace gvx::blastreport
