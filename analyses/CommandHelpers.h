#pragma once
#include <cstdint>
#include <string>

#include "analyses/Commands.h"

namespace gvx {

// A command done: the view kind to draw, with the panel refilled or not.
inline CommandResult Draw(int32_t kind, bool fillPanel = false) {
  CommandResult r;
  r.view = kind;
  r.fillPanel = fillPanel;
  return r;
}

}  // namespace gvx
