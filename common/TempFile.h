#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace gvx {

// Creates a new, empty temporary file beside `target` for an atomic write:
// the name is `target` + ".tmp-" + random letters and digits, created with
// O_CREAT | O_EXCL (never through an existing name or a planted link) and
// the usual permissions of a new file. Returns the open descriptor
// (write-only, close-on-exec) and sets `name`; returns -1 with errno set when
// the file cannot be created.
int CreateTemporary(const std::string& target, std::string& name);

// Removes the temporary files of `target` that a write killed half-way left
// behind (names CreateTemporary gives, nothing else). Called once a write of
// `target` has succeeded.
void RemoveAbandonedTemporaries(const std::string& target);

// Removes a temporary that will not be renamed, and forgets it.
void RemoveTemporary(const std::string& name);
// Forgets a temporary that was renamed over its target.
void ForgetTemporary(const std::string& name);

// On SIGINT, SIGTERM and SIGHUP: removes the temporaries this process has
// open (CreateTemporary), calls `lastWord(signal)` when given (it must be
// async-signal-safe) and ends the process with the status 128 + signal.
void CleanUpOnSignal(void (*lastWord)(int) = nullptr);
// Removes the temporaries this process has open; async-signal-safe, for a
// signal handler of one's own.
void RemoveOpenTemporaries() noexcept;

// An output being written. A regular file (or a path not yet there) gets a
// temporary beside it, renamed over it when complete; a symbolic link is
// followed and its final target written so, the link kept. A device, a FIFO
// and "-" (standard output) are written directly, never replaced.
struct Output {
  int fd = -1;
  std::string target;       // the file written: the path, or a link's final target
  std::string temporary;  // empty when written directly
  bool standard = false;   // standard output: flushed, never closed here
};

// True for "-" and for a path that is (or links to) a device or a FIFO.
bool IsDirectOutput(const std::string& path);
// The path with its symbolic links followed to the last one's target, which
// need not exist yet; the path itself when it is no link.
std::string FollowLinks(const std::string& path);
// Opens `path` for writing as above; false with errno set. A file replaced
// whole keeps its permission bits, and its owner and group where this process
// may give them; a new file gets those of an ordinary new file (the umask).
bool OpenOutput(const std::string& path, Output& s);
// Writes all `n` bytes to `fd`, resuming after a short write; false with
// errno set when the system took fewer (a full disk, a file-size limit).
bool WriteAll(int fd, const char* bytes, size_t n);
// Closes the output and renames the temporary over its target; false with
// errno set, the temporary removed and the target as it was. With `toDisk`
// its bytes are first made to reach the disk (fsync), so that a disk that
// fills only when the file system writes them back, or a crash, cannot put an
// incomplete file in place of a good one; a writer of many files at once may
// leave it to the system, its writes and the close having been checked.
bool FinishOutput(Output& s, bool toDisk = true);
// The whole of `bytes` into `path` through a Output: the target replaced
// only once every byte reached the disk, else left as it was; false with
// errno set.
bool WriteWholeOutput(const std::string& path, std::string_view bytes);
// Closes the output and removes the temporary; the target stays as it was.
void AbandonOutput(Output& s);

// The inputs of the running command (records, firing sequence, memo): an
// output must never replace one of them.
void ProtectInput(const std::string& path);
void ForgetInputs();
// True when `a` and `b` name the same file: the same device and inode, or,
// when one does not exist, the same path once links are followed.
bool SameFile(const std::string& a, const std::string& b);
// The protected input that `output` would replace, or an empty text.
std::string ReplacedInput(const std::string& output);

}  // namespace gvx
