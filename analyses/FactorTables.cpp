/*
 * Maps each of the state's six factor tables to a record of its own, found by the table's address.
 */
#include "analyses/FactorTables.h"

#include "records/AnalysisState.h"

namespace gvx {

Etendue* EtendueDe(const TableauCoefPonderation& table) {
  static Etendue etendues[6];
  const TableauCoefPonderation* tables[6] = {&Etat.CoefPonderationSismique, &Etat.CoefPonderationAcoustique,
                                             &Etat.MasqueFiltre,           &Etat.MasqueDeplacement,
                                             &Etat.MasqueAcceleration,     &Etat.MasqueSimulation};
  for (int k = 0; k < 6; ++k)
    if (&table == tables[k]) return &etendues[k];
  // Any other table, a copy of one of the six included, gets nullptr.
  return nullptr;
}

}  // namespace gvx
