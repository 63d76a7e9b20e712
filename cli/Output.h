#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace gvx::cli {

// The tool's version, shown by --version.
inline constexpr const char* kVersion = "5.1.0";

// Ends a command: standard output must have been written and closed without
// error (a full disk, a closed pipe), else the command failed whatever it
// had decided. Returns the exit status.
inline int TermineSortie(const char* programme, int statut) {
  errno = 0;
  bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
  int err = errno;
  if (std::fclose(stdout) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) return statut;
  std::fprintf(stderr, "%s: cannot write to standard output%s%s\n", programme, err ? ": " : "",
               err ? std::strerror(err) : "");
  return statut != 0 ? statut : 1;
}

}  // namespace gvx::cli
