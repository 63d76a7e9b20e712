#pragma once
#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/Terminal.h"
#include "common/FileIdentity.h"
#include "records/DerivedRecord.h"

namespace gvx::cli {

// The records given that are blasts, each once, in the order given. A file reached again (the same path, a symbolic or a hard link: the
// same device and inode) would count twice in a season, and a record written
// by the derived-record export carries its blast's date without being a
// blast: each is named on standard error after `programme` and left out. A
// file that cannot be examined stays, for the reader to report.
inline std::vector<std::string> BlastsOnce(const std::vector<std::string>& chemins, const char* programme) {
  std::vector<std::string> gardes;
  std::map<std::pair<dev_t, ino_t>, size_t> vus;
  for (size_t i = 0; i < chemins.size(); ++i) {
    const std::string& chemin = chemins[i];
    struct stat st {};
    if (const auto id = FileIdentity(chemin, &st)) {
      const auto [premier, nouveau] = vus.emplace(*id, i);
      if (!nouveau) {
        const std::string& avant = chemins[premier->second];
        Diagnostic(programme, chemin + (avant == chemin ? ": given again" : ": the same file as " + avant) +
                                  ", checked and counted once");
        continue;
      }
      if (S_ISREG(st.st_mode))
        if (const auto d = DerivedRecordOfFile(chemin)) {
          Diagnostic(programme, chemin + ": a derived record, not a blast (" +
                                    (d->kind == "derived" ? "" : d->kind + ": ") + d->reason +
                                    "): left out");
          continue;
        }
    }
    gardes.push_back(chemin);
  }
  return gardes;
}

}  // namespace gvx::cli
