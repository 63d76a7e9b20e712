/*
 * Computes one rule's verdict for the loaded record and draws it as a chart. ConformiteClick
 * checks the record, the rule and its settings, then stores the rule, settings and verdict in the
 * file-local g_shown and switches the display to the compliance view. DessineConformite and
 * ShownCompliance only read that stored state, so nothing is charted until a click has succeeded.
 * Etat.ConformiteCalculee is cleared before the verdict is computed and set again only once
 * g_shown holds the new one.
 */
#include "views/ComplianceView.h"

#include <algorithm>

#include "analyses/CommandHelpers.h"
#include "common/Errors.h"
#include "common/Round.h"
#include "records/AnalysisState.h"
#include "views/ChartLegend.h"
#include "views/ComplianceChart.h"
#include "views/DessineVoie.h"

namespace gvx {

namespace {
ComplianceShown g_shown;
}  // namespace

const ComplianceShown& ShownCompliance() { return g_shown; }

CommandResult ConformiteClick(TextesPanneau& panneau) {
  if (!Etat.SignalCharge) return Refused(Refusal::NoRecord);
  const std::string& nom = panneau.RegleConformite;
  const standards::Rule* rule = standards::FindRule(nom);
  if (!rule)
    throw Error(nom.empty() ? std::string("No rule chosen for the compliance chart")
                            : "No rule named '" + nom + "' (gvx check --standards lists them)");
  if (!HasComplianceChart(*rule))
    throw Error("Rule " + rule->name + " limits the air overpressure: it has no compliance chart");
  const standards::Settings settings{panneau.DistanceConformite, panneau.MicrophoneConformite};
  if (const std::string manque = standards::MissingSettings({rule}, settings); !manque.empty()) throw Error(manque);
  // A refusal leaves no chart of an earlier rule or record to print.
  Etat.ConformiteCalculee = false;
  standards::Verdict verdict = standards::VerdictsOf({rule}, settings).front();
  g_shown = {rule, settings, std::move(verdict)};
  // Set only after g_shown has been replaced, so when VerdictsOf throws, the flag stays false.
  Etat.ConformiteCalculee = true;
  Etat.TypeAffichage = VueConformite;
  return Draw(VueConformite);
}

void DessineConformite(Canvas& canvas, TextesPanneau&) {
  InitialisationCanvas(canvas);
  // Before any successful click the rule pointer is null, and the view stays a blank white canvas.
  if (!g_shown.rule) return;
  const double unit = ChartUnit(canvas);
  auto u = [&](double v) { return Round(v * unit); };
  const int32_t W = canvas.Width(), H = canvas.Height();
  canvas.SetFontName("Arial");
  canvas.SetFontSize(10);
  canvas.SetFontColor(clBlack);
  canvas.SetBrushColor(clWhite);
  canvas.TextOut(u(10), u(6), "Compliance chart: " + g_shown.rule->title);
  // The title's room is its offset plus 1.4 times a 10-point line in pixels. At 96 dpi that is 10
  // * 96 / 72 * 1.4 = 18.7, rounded to 19.
  const int32_t titre = u(6) + Round(10 * canvas.DpiY() / 72.0 * 1.4);
  // The margins are measured twice. This first pass, at the full width, finds the side margins.
  // The second pass uses the box's real width, which is the canvas less the two outer edges and
  // those sides, because the room below depends on how the verdict's lines wrap at that width.
  const ComplianceMargins aside = ComplianceChartMargins(canvas, *g_shown.rule, g_shown.verdict, W);
  const ComplianceMargins m =
      ComplianceChartMargins(canvas, *g_shown.rule, g_shown.verdict, W - u(20) - aside.left - aside.right);
  ChartBox box;
  box.left = u(10) + m.left;
  box.top = titre + m.top;
  // The std::max calls keep the box at least one pixel wide and tall when the margins use up the
  // whole canvas.
  box.right = std::max(box.left + 1, W - u(10) - m.right);
  box.bottom = std::max(box.top + 1, H - u(4) - m.below);
  DrawComplianceChart(canvas, *g_shown.rule, g_shown.settings, g_shown.verdict, box);
}

}  // namespace gvx
