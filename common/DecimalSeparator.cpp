#include "common/DecimalSeparator.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace gvx {

namespace {

char g_separator = 0;  // 0: not read yet

// Languages whose usual decimal separator is a comma; used when the named
// locale is not generated on this machine (glibc cannot tell us then).
bool LanguageUsesComma(const std::string& lang) {
  static const char* const kComma[] = {
      "fr", "de", "es", "it", "pt", "nl", "ru", "pl", "cs", "sk", "sv", "da", "fi", "nb",
      "nn", "no", "tr", "el", "hu", "ro", "bg", "uk", "hr", "sl", "sr", "lt", "lv", "et",
      "ca", "eu", "gl", "id", "vi", "be", "is", "af", "az", "kk", "mk", "sq", "bs"};
  for (const char* c : kComma)
    if (lang == c) return true;
  return false;
}

char ReadFromEnvironment() {
  const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::string value;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (v != nullptr && *v != '\0') {
      value = v;
      break;
    }
  }
  if (value.empty() || value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return '.';
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, value.c_str(), static_cast<locale_t>(0))) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const char sep = (radix != nullptr && *radix == ',') ? ',' : '.';
    freelocale(loc);
    return sep;
  }
  const std::string lang = value.substr(0, value.find_first_of("_.@"));
  return LanguageUsesComma(lang) ? ',' : '.';
}

}  // namespace

char DecimalSeparator() {
  if (g_separator == 0) g_separator = ReadFromEnvironment();
  return g_separator;
}

void SetDecimalSeparator(char sep) { g_separator = sep; }

void ResetDecimalSeparator() { g_separator = 0; }

}  // namespace gvx
