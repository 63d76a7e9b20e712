#pragma once
#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

namespace gvx {

// What tells one file from another whatever path reaches it (a symbolic or a
// hard link included): its device and inode; nothing when it cannot be
// reached. `st`, when given, receives the file's status.
inline std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path, struct stat* st = nullptr) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) return std::nullopt;
  if (st) *st = s;
  return std::make_pair(s.st_dev, s.st_ino);
}

}  // namespace gvx
