// Gives every test executable the paths it needs (shared data, example
// records, the gvx binary) and the offscreen Qt platform, unless the caller
// already set them. Runs before main, so tests can simply read the environment.
#include <cstdlib>

#include "support/TestEnvironment.h"

namespace {
struct Defaults {
  Defaults() {
    setenv("GVX_SHARED", GVX_SHARED_DEFAULT, 0);
    setenv("GVX_EXAMPLES", GVX_EXAMPLES_DEFAULT, 0);
    setenv("GVX_BIN", GVX_BIN_DEFAULT, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
} const defaults;
}  // namespace

bool gvxtest::UnderSanitizers() {
#if defined(__SANITIZE_ADDRESS__) || defined(GVX_SANITIZED)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}
