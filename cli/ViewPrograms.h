#pragma once
// What `gvx render` and `gvx report` share: the names of the view kinds, the
// times typed on the command line, and Qt's start.
#include <cstdint>
#include <optional>
#include <string>

#include "analyses/Commands.h"
#include "records/PanelTexts.h"

namespace gvx::cli {

// A view kind from its name (raw, vf, spectrum, weighted, filtered,
// acceleration, displacement, simulated) or its number 1 to 8.
std::optional<int32_t> VueNommee(const std::string& texte);

// A time as typed on the command line: a point is taken for the user's separator.
std::string TexteTemps(std::string t);

// Why the time window of the panel's boxes, given on the command line, is refused,
// or empty when it is drawn as given: the window draws the whole record
// instead of a window that ends before it starts or lies outside the record,
// which from the command line is a mistake to report. Reads the loaded record.
std::string FenetreRefusee(const TextesPanneau& panneau);

// The application object fonts need, on the offscreen platform without a
// display; Qt's notes about its own set-up stay off standard error, its
// critical messages are shown after `programme`.
void DemarreQt(const char* programme);

}  // namespace gvx::cli
