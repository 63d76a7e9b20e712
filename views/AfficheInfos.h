#pragma once
#include "records/PanelTexts.h"

namespace gvx {

// Fills the panel's value boxes from the loaded record: date, hour, the four
// peaks in their units with their frequencies, the unit labels and the
// default time window (0.000 to the record's duration).
void AfficheInfos(TextesPanneau& panneau);

}  // namespace gvx
