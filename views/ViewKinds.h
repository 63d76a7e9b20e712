#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analyses/Commands.h"
#include "canvas/Canvas.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "records/Quantities.h"

namespace gvx {

// One view kind (a TypeAffichage value) and everything the screen, the paper,
// gvx and "Redraw Analysis" need to know of it.
struct ViewKind {
  int32_t kind;
  const char* name;  // its name in gvx render, report and analyse
  // Set by its command, cleared by a load and "Setting Zero" (the raw view's
  // is the load itself): a view drawn or printed without it would show the
  // record before.
  bool EtatAnalyse::*computed;
  const char* arrays;  // what its command computes, as "Nothing to print" names it
  // Two-column views: the derived channels (radial, transverse, vertical)
  // drawn right of the recorded ones; none for the other views.
  TableauSignalsismique EtatAnalyse::*derived[3] = {};
  // The right column's scale floor (mm/s, microns or mm/s2) and label quantity.
  double floor = 0;
  Quantity quantity = Quantity::Velocity;
  // Both columns share one scale; otherwise the right one is scaled on its own.
  bool sharedScale = false;
  bool redrawn = false;        // "Redraw Analysis" draws it again from the stored arrays
  bool takesBand = false;      // its command reads the band boxes EdtFinf and EdtFsup
  bool writesFiles = false;    // its command writes files named after the record
  bool needsSequence = false;  // its command runs only with a firing sequence loaded
  CommandResult (*command)(TextesPanneau&);  // its menu command
  void (*draw)(Canvas&, TextesPanneau&);     // its screen view
};

// The full scales (counts) of a two-column kind's columns, for screen and
// paper: the recorded channels at least 0.5 mm/s on the left, the derived ones
// at least the kind's `floor` on the right; the larger of the two on both
// sides when the kind shares its scale. Raises Error as VelocityCount does.
struct ColumnScales {
  double left, right;
};
ColumnScales TwoColumnScales(const ViewKind& v);

// The nine kinds, 1 to 9 in order.
std::span<const ViewKind> ViewKinds();

// The kind of that number or gvx name; nullptr for any other.
const ViewKind* FindViewKind(int32_t kind);
const ViewKind* FindViewKind(std::string_view name);

// Runs the command that computes the view of `kind`, as its menu item does,
// and gives its result (nothing for a kind outside 1 to 9); a command that
// reads the band is given `low`..`high` in the panel's band boxes first.
CommandResult RunViewCommand(TextesPanneau& panneau, int32_t kind, const std::string& low, const std::string& high);

// The row of the view kind a command asks for when it is to be drawn: a kind
// that is computed for the record as it stands, and on a redraw one that is
// redrawn; nullptr otherwise.
const ViewKind* ViewToDraw(const CommandResult& r);
// The same as a yes or no.
bool ShouldDraw(const CommandResult& r);

}  // namespace gvx
