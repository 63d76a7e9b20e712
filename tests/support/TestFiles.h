#pragma once
// Small helpers the command-line tests share: paths from the environment,
// the lines of an output, the names in a folder.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gvxtest {

// A path the environment gives, or an empty one.
inline std::filesystem::path Variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

inline std::vector<std::string> Lignes(const std::string& s) {
  std::vector<std::string> r;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

// The names in a folder (derived files would appear here).
inline std::set<std::string> Noms(const std::filesystem::path& dossier) {
  std::set<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(dossier)) r.insert(e.path().filename().string());
  return r;
}

}  // namespace gvxtest
