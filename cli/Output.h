#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TempFile.h"

namespace gvx::cli {

// The tool's version, shown by --version.
inline constexpr const char* kVersion = "5.1.0";

// Why standard output first failed, 0 while it has not. A failed flush drops
// what it held, so a later one has nothing to write and no reason to give.
inline int& ErreurSortie() {
  static int erreur = 0;
  return erreur;
}

// Flushes standard output, keeping the reason of its first failure for
// FinishOutput; false when it failed.
inline bool FlushOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0) return true;
  if (ErreurSortie() == 0) ErreurSortie() = errno;
  return false;
}

// Writes n bytes to standard output and flushes them, keeping the reason of
// a failure as FlushOutput does; false when they could not be written.
inline bool WriteOutput(const char* texte, std::size_t n) {
  errno = 0;
  if (std::fwrite(texte, 1, n, stdout) != n) {
    if (ErreurSortie() == 0) ErreurSortie() = errno;
    return false;
  }
  return FlushOutput();
}

// True when the picture output `chemin` (--png, --pdf) is standard output:
// "-", or a device or FIFO that is the very file standard output is.
inline bool PictureOnStandardOutput(const std::string& chemin) {
  return chemin == "-" || (!chemin.empty() && IsDirectOutput(chemin) && SameFile(chemin, "-"));
}

// The text of a command that may also draw a picture: on standard output, or
// on standard error when a picture goes to standard output, which then
// carries the picture's bytes and nothing else.
inline bool WriteCommandText(const std::string& texte, bool pictureOnStandardOutput) {
  if (!pictureOnStandardOutput) return WriteOutput(texte.data(), texte.size());
  const bool ok = std::fwrite(texte.data(), 1, texte.size(), stderr) == texte.size();
  return std::fflush(stderr) == 0 && ok;
}

// Ends a command: standard output must have been written and closed without
// error (a full disk, a closed pipe), else the command failed whatever it
// had decided; said once, with the reason of the first failure. Returns the
// exit status.
inline int FinishOutput(const char* programme, int statut) {
  bool ok = FlushOutput() && !std::ferror(stdout);
  int err = ErreurSortie();
  if (std::fclose(stdout) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) return statut;
  std::fprintf(stderr, "%s: cannot write to standard output%s%s\n", programme, err ? ": " : "",
               err ? std::strerror(err) : "");
  // Output lost is a failure: it outranks a finding (0, or check's 3 for a
  // limit exceeded), not bad usage (2) nor an interruption (128 + signal).
  return statut == 0 || statut == 3 ? 1 : statut;
}

}  // namespace gvx::cli
