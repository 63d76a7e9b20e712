#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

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

// A text from a file as a message quotes it: what() is a C string, so a NUL
// byte would end the message there and hide the rest (the file's name, the
// cause); it is written \x00 instead.
inline std::string Quotable(std::string_view texte) {
  std::string s;
  s.reserve(texte.size());
  for (char c : texte) {
    if (c == '\0')
      s += "\\x00";
    else
      s += c;
  }
  return s;
}

}  // namespace gvx
