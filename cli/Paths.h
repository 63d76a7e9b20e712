#pragma once
#include <filesystem>
#include <string>

namespace gvx::cli {

// The path made absolute and normalised: line 2 of a derived record holds the
// full path of the written file, whatever folder gvx was started in.
inline std::string Absolu(const std::string& chemin) {
  return std::filesystem::absolute(chemin).lexically_normal().string();
}

}  // namespace gvx::cli
