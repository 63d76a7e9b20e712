#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFile.h"

namespace gvx::cli {

// The path made absolute: line 2 of a derived record holds the full path of
// the written file, whatever folder gvx was started in. "." and empty parts
// go; "x/.." is folded only where x is a real folder, never a symbolic link
// (lnk/.. is the parent of where lnk points, not the folder holding lnk), so
// the path names exactly the file the user gave.
inline std::string Absolute(const std::string& chemin) {
  namespace fs = std::filesystem;
  const fs::path absolu = fs::absolute(chemin);
  fs::path resultat = absolu.root_path();
  for (const fs::path& partie : absolu.relative_path()) {
    if (partie.empty() || partie == ".") continue;
    if (partie == ".." && resultat.has_relative_path() && resultat.filename() != "..") {
      // Exact whatever the parts before: the system resolves them the same way.
      struct stat st {};
      if (::lstat(resultat.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        resultat = resultat.parent_path();
        continue;
      }
    }
    resultat /= partie;
  }
  std::string s = resultat.string();
  // A trailing separator says "a folder": keep it.
  if (!chemin.empty() && chemin.back() == '/' && s.back() != '/') s.push_back('/');
  return s;
}

// The refusal of an output (`option` `sortie`) that is the same file as one
// of the command's inputs (path, what it is), which it would replace; an
// empty text when it is none of them.
inline std::string OutputOverInput(const std::string& option, const std::string& sortie,
                                   const std::vector<std::pair<std::string, std::string>>& entrees) {
  for (const auto& [chemin, quoi] : entrees)
    if (SameFile(sortie, chemin))
      return option + " '" + sortie + "' is the same file as the " + quoi + " '" + chemin + "'";
  return {};
}

}  // namespace gvx::cli
