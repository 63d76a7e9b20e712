#pragma once
// The compliance chart as a view kind: its command and its screen view.
#include "analyses/Commands.h"
#include "canvas/Canvas.h"
#include "records/PanelTexts.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"

namespace gvx {

// The verdict the chart shows: the rule, its settings and the verdict its
// command computed for the record as it stands (Etat.ConformiteCalculee).
struct ComplianceShown {
  const standards::Rule* rule = nullptr;
  standards::Settings settings;
  standards::Verdict verdict;
};
const ComplianceShown& ShownCompliance();

// "Compliance chart": the verdict of the loaded record under the panel's
// rule (RegleConformite, with DistanceConformite or MicrophoneConformite when
// the rule needs them), kept for the view and the page, then view kind 9.
// Raises gvx::Error when the rule is unknown, has no chart (airblast), lacks
// a setting, or the record cannot be checked under it (the verdicts' message).
CommandResult ConformiteClick(TextesPanneau& panneau);

// The compliance chart's view: the rule's title, the chart and the verdict
// in words, filling the canvas.
void DessineConformite(Canvas& canvas, TextesPanneau& panneau);

}  // namespace gvx
