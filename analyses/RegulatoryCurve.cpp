#include "analyses/RegulatoryCurve.h"

#include "records/AnalysisState.h"

namespace gvx {

void RemplitCourbeReglementaire() {
  auto& c = Etat.CourbeReglementaire;
  c[0] = {1.0, 2.0};
  c[1] = {5.0, 10.0};
  c[2] = {30.0, 10.0};
  c[3] = {100.0, 33.3};
  c[4] = {0.0, 0.0};  // end of the list
}

}  // namespace gvx
