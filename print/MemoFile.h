#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace gvx {

// Longest memo line kept, in bytes: far more than the page's width shows.
constexpr size_t kMemoLineMax = 1024;

// The blast information of a printed page read from a text file: its first
// five lines (what the page prints), without their line ends, each cut to
// kMemoLineMax bytes at a character boundary; fewer when the file is shorter.
// Only a regular file is read (a FIFO or a device is refused at once, never
// waited on), and never more than those lines. Raises FileError.
std::vector<std::string> ReadMemo(const std::string& path);

}  // namespace gvx
