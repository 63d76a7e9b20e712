#pragma once
#include <stdexcept>
#include <string>

namespace gvx {

// A failure the user must see: the command stops and the message is shown
// (a message box in the windows, a line on standard error in gvx).
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number where one is required.
class ConversionError : public Error {
 public:
  using Error::Error;
};

// A file that cannot be opened, read or written.
class FileError : public Error {
 public:
  using Error::Error;
};

}  // namespace gvx
