/*
 * Printable must write each control byte, C1 controls included, as a \xHH escape in uppercase hex.
 * It must replace each byte of a cut, overlong or surrogate sequence with U+FFFD and keep valid
 * multibyte text as it is. IsUtf8 must tell the valid inputs from the invalid ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/Terminal.h"

using gvx::cli::Printable;
using gvx::cli::IsUtf8;

// Text from records and file names never reaches a terminal as commands.
TEST(Printable, EscapesControlsAndReplacesWhatIsNotUtf8) {
  const struct {
    std::string texte, attendu;
    bool utf8;
  } cas[] = {
      {"25/7/18", "25/7/18", true},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07", true},
      {"a\tb\r\nc\x7f", "a\\x09b\\x0D\\x0Ac\\x7F", true},
      {"\xc2\x9b" "31m", "\\x9B31m", true},                // C1 control sequence introducer
      {"Mesures \xc3\xa9t\xc3\xa9 \xe2\x82\xac", "Mesures \xc3\xa9t\xc3\xa9 \xe2\x82\xac", true},
      {"\xff\xfe", "\xef\xbf\xbd\xef\xbf\xbd", false},
      {"\xc3", "\xef\xbf\xbd", false},                       // cut sequence
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", false},       // overlong "/"
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", false},  // surrogate
      {"\xef\xbf\xbd", "\xef\xbf\xbd", true},
      {std::string("a\0b", 3), "a\\x00b", true},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Printable(c.texte), c.attendu) << c.texte;
    EXPECT_EQ(IsUtf8(c.texte), c.utf8) << c.texte;
    // Whatever the input, Printable's output is itself valid UTF-8.
    EXPECT_TRUE(IsUtf8(Printable(c.texte)));
  }
}
