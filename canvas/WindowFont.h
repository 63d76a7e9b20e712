#pragma once

namespace gvx {

// Debian's free Tahoma, from the fonts-wine package (outside fontconfig's folders).
inline constexpr const char* kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
inline constexpr const char* kTahomaBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";

// Makes the window's font (kPoliceFenetre) available to this process: loaded
// from kTahomaFile when the system has no Tahoma of its own, DejaVu Sans
// standing in where neither is there. The window and gvx's pictures of its
// views both call it, so a view looks the same in both. Needs the Qt
// application object.
void LoadWindowFont();

}  // namespace gvx
