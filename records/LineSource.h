#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gvx::detail {

// Lines of a text file, read in large blocks into a caller-owned buffer that is
// kept from one file to the next (a whole record usually comes in one read).
// Each line is returned without its end (LF or CR LF) as a view that stays
// valid until the next call. Past the end of the file every line is empty.
// A line longer than kMaxLine bytes is cut there and the rest of it skipped,
// so a file without line ends cannot take more memory than that.
// FromBytes gives the same lines from bytes in memory, so tests and fuzz
// targets pass a record without writing a file.
class LineSource {
 public:
  static constexpr size_t kMaxLine = size_t{64} << 20;

  // Opens the file; raises FileError naming it and the system's reason.
  // `lectureMax` bounds each read: readers that need only the first lines of
  // a file (a header on a USB stick or a network share) read no more than a
  // block or two; the default reads a whole record at once.
  LineSource(const std::string& chemin, std::vector<char>& tampon, size_t ligneMax = kMaxLine,
             size_t lectureMax = SIZE_MAX);
  // The lines of `octets` (kept by the caller while the source is read);
  // `nom` stands for the file's path in the readers' messages.
  static LineSource FromBytes(std::string_view octets, std::string nom, size_t ligneMax = kMaxLine) {
    return LineSource(octets, std::move(nom), ligneMax);
  }
  ~LineSource();
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  std::string_view Next();
  void Skip(int lignes) {
    for (int i = 0; i < lignes; ++i) Next();
  }
  // True once the whole file has been handed out.
  bool AtEnd() const { return eof_ && start_ == end_ && !cut_; }
  // The file's path, or the name given to bytes in memory.
  const std::string& Name() const { return path_; }

 private:
  LineSource(std::string_view octets, std::string nom, size_t ligneMax);
  const char* Base() const { return buffer_ ? buffer_->data() : bytes_; }
  bool Refill();  // reads more; false at the end of the file
  void Compact();

  std::string path_;
  std::vector<char>* buffer_ = nullptr;  // null for bytes in memory
  const char* bytes_ = nullptr;
  size_t maxLine_;
  size_t maxRead_;
  int fd_ = -1;
  size_t start_ = 0;     // first unread byte
  size_t end_ = 0;       // end of the bytes read
  size_t searched_ = 0;  // bytes from start_ already searched for a line end
  bool eof_ = false;     // end of file reached
  bool cut_ = false;     // the last line was cut: skip the rest of it first
};

}  // namespace gvx::detail
