/*
 * Keeps each blast record path once and drops derived records, in the order given. Repeats are
 * found by device and inode, through a map from that pair to the index that first reached it.
 * Every path left out gets one problem naming it.
 */
#include "blasts/BlastsOnce.h"

#include <sys/stat.h>

#include <map>
#include <utility>

#include "common/FileIdentity.h"
#include "records/DerivedRecord.h"

namespace gvx::blasts {

BlastsGiven BlastsOnce(const std::vector<std::string>& paths) {
  BlastsGiven given;
  // Keyed by (device, inode), so a second path to the same file is found whatever its spelling;
  // holds the index of the first path that reached it.
  std::map<std::pair<dev_t, ino_t>, size_t> seen;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    struct stat st {};
    // When no identity comes back, the path skips both checks and is kept.
    if (const auto id = FileIdentity(path, &st)) {
      const auto [first, fresh] = seen.emplace(*id, i);
      if (!fresh) {
        const std::string& before = paths[first->second];
        given.problems.push_back(
            {ProblemKind::Repeat, 0, path + (before == path ? ": given again" : ": the same file as " + before)});
        continue;
      }
      if (S_ISREG(st.st_mode))
        if (const auto d = DerivedRecordOfFile(path)) {
          given.problems.push_back({ProblemKind::Unreadable, 0,
                                    path + ": a derived record, not a blast (" +
                                        (d->kind == "derived" ? "" : d->kind + ": ") + d->reason + ")"});
          continue;
        }
    }
    given.kept.push_back(path);
  }
  return given;
}

}  // namespace gvx::blasts
