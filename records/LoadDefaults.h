#pragma once
#include <string>

namespace gvx {

// What such a record holds, before the list of items.
inline constexpr const char* kFallbackWords =
    "header fields that do not convert, sample lines that do not convert or samples that are missing: ";

// The words for a record read with fallbacks: the file and what fell back to
// defaults, read as zeros or is missing (the analysis state's DefautsEnTete).
// gvx refuses such a record with this text; the window loads it and shows the
// same text.
inline std::string FallbackRefusal(const std::string& chemin, const std::string& defauts) {
  return "Record \"" + chemin + "\": " + kFallbackWords + defauts +
         " (the window would load it with default values and zeros)";
}

// The note of gvx --lenient for such a record, which it then reads as the
// window does.
inline std::string AcceptedFallbackText(const std::string& chemin, const std::string& defauts) {
  return "Record \"" + chemin + "\": " + kFallbackWords + defauts + " (read with default values and zeros: --lenient)";
}

}  // namespace gvx
