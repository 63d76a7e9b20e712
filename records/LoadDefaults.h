#pragma once
#include <string>

namespace gvx {

// What such a record holds, before the list of items.
inline constexpr const char* kFallbackWords =
    "header fields that do not convert, sample lines that do not convert or samples that are missing: ";

// The words for a record read with fallbacks: the file and what fell back to
// defaults, read as zeros or is missing (the analysis state's DefautsEnTete).
// gvx refuses such a record with this text; the window, which has `loaded` it,
// says so.
inline std::string FallbackRefusal(const std::string& chemin, const std::string& defauts, bool loaded = false) {
  return "Record \"" + chemin + "\": " + kFallbackWords + defauts +
         (loaded ? " (loaded with default values for those fields and zeros for the unread or missing samples)"
                 : " (the window would load it with default values and zeros)");
}

// The note of gvx --lenient for such a record, which it then reads as the
// window does.
inline std::string AcceptedFallbackText(const std::string& chemin, const std::string& defauts) {
  return "Record \"" + chemin + "\": " + kFallbackWords + defauts + " (read with default values and zeros: --lenient)";
}

}  // namespace gvx
