#pragma once
// A command's options as one table: its help is written from the table and
// its words are read by the one parser below, so the two cannot disagree.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Terminal.h"

namespace gvx::cli {

// What an option is for beyond taking values.
enum class OptionRole {
  Take,     // takes its values through `take`
  End,      // "--": what follows is an argument, even if it starts with -
  Help,     // "-h", "--help": the help on standard output, status 0
  Version,  // "--version": answered by gvx before the command runs
};

template <typename O>
struct OptionRow {
  const char* names;  // the words naming it, separated by blanks ("--tmin --tmax")
  const char* label;  // its left column in the help ("--tmin T, --tmax T"); nullptr: not in the list
  // Its help lines, '\n' between them; an empty first line puts a label too
  // wide for its column on a line of its own.
  const char* help;
  int values = 0;  // the words it takes after its name
  // Takes them: a refusal (bad usage) or empty. `name` as typed.
  std::string (*take)(O& o, const std::string& name, const std::vector<std::string>& values) = nullptr;
  // The refusal when its values are missing; nullptr: `take` gets those there are.
  const char* missing = "";
  bool nonEmpty = false;  // an empty value is refused as a missing one
  OptionRole role = OptionRole::Take;
  bool joined = false;  // its value may also be joined to it ("-j4")
};

// What most options do: a switch set, a value kept as given.
template <typename O, auto kMember>
std::string Set(O& o, const std::string&, const std::vector<std::string>&) {
  o.*kMember = true;
  return {};
}
template <typename O, auto kMember>
std::string Keep(O& o, const std::string&, const std::vector<std::string>& v) {
  o.*kMember = v[0];
  return {};
}

// Words that are not options, each added to a list.
template <typename O, auto kMember>
std::string Append(O& o, const std::string& word, bool) {
  (o.*kMember).push_back(word);
  return {};
}

// The help of --lenient where a refused record is not read at all.
inline constexpr const char* kLenientHelp =
    "read a record whose header fields do not convert, whose\n"
    "sampling rate is below 1024, whose sample lines do not\n"
    "convert or that is cut short as the\n"
    "window does (default values and zeros), with a line on\n"
    "standard error naming the fields; without it such a\n"
    "record is refused";

// A switch: its name is its label.
template <typename O, auto kMember>
OptionRow<O> SwitchRow(const char* name, const char* help) {
  return {.names = name, .label = name, .help = help, .take = Set<O, kMember>};
}
// An option naming a file to write ("--png OUT"); an empty name is a missing one.
template <typename O, auto kMember>
OptionRow<O> FileRow(const char* name, const char* label, const char* help, const char* missing) {
  return {.names = name, .label = label, .help = help, .values = 1, .take = Keep<O, kMember>, .missing = missing,
          .nonEmpty = true};
}
template <typename O>
OptionRow<O> EndRow(const char* label, const char* help) {
  return {.names = "--", .label = label, .help = help, .role = OptionRole::End};
}
template <typename O>
OptionRow<O> HelpRow() {
  return {.names = "-h --help", .label = "-h, --help", .help = "this text", .role = OptionRole::Help};
}
template <typename O>
OptionRow<O> VersionRow() {
  return {.names = "--version", .label = "--version", .help = "the version of gvx", .role = OptionRole::Version};
}

// True when `name` is one of the blank-separated `names`.
inline bool Names(std::string_view names, std::string_view name) {
  while (!names.empty()) {
    const size_t end = std::min(names.find(' '), names.size());
    if (names.substr(0, end) == name) return true;
    names.remove_prefix(std::min(end + 1, names.size()));
  }
  return false;
}

// Bad usage: "gvx COMMAND: MESSAGE", a blank line and the help, on standard
// error; the status 2.
inline int UsageError(const char* command, const std::string& message, const std::string& help) {
  std::fprintf(stderr, "gvx %s: %s\n\n%s", command, Printable(message).c_str(), help.c_str());
  return 2;
}

template <typename O>
struct CommandLine {
  const char* command;   // "analyse": its messages start "gvx analyse: "
  const char* preamble;  // the help before the options
  int column;            // where the options' help lines start, after two blanks
  std::vector<OptionRow<O>> options;
  const char* epilogue;  // the help after the options
  // A word that is not an option: a refusal or empty. `afterEnd`: it came after "--".
  std::string (*argument)(O& o, const std::string& word, bool afterEnd);
  bool dashIsOption = false;  // "-" alone is an unknown option, not an argument

  std::string Help() const {
    std::string s = preamble;
    const std::string indent(static_cast<size_t>(column) + 2, ' ');
    for (const OptionRow<O>& r : options) {
      if (!r.label) continue;
      std::string_view lines = r.help;
      std::string first(lines.substr(0, std::min(lines.find('\n'), lines.size())));
      lines.remove_prefix(std::min(first.size() + 1, lines.size()));
      s += "  ";
      s += r.label;
      if (!first.empty()) {
        const int width = static_cast<int>(std::strlen(r.label));
        s += std::string(static_cast<size_t>(std::max(1, column - width)), ' ') + first;
      }
      s += '\n';
      while (!lines.empty()) {
        const size_t end = std::min(lines.find('\n'), lines.size());
        s += indent;
        s += lines.substr(0, end);
        s += '\n';
        lines.remove_prefix(std::min(end + 1, lines.size()));
      }
    }
    return s + epilogue;
  }

  int Usage(const std::string& message) const { return UsageError(command, message, Help()); }

  // Reads `args` into `o`, option by option in the order given: 0 when every
  // word was taken, -1 after the help, else 2 after the reason and the help.
  int Parse(const std::vector<std::string>& args, O& o) const {
    bool ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      const OptionRow<O>* row = nullptr;
      bool joined = false;
      for (const OptionRow<O>& r : options) {
        if (ended) break;
        if (Names(r.names, a)) {
          row = &r;
        } else if (r.joined && a.size() > std::strlen(r.names) && a.starts_with(r.names)) {
          row = &r;
          joined = true;
        }
        if (row) break;
      }
      if (!row) {
        if (!ended && ((a.size() > 1 && a[0] == '-') || (dashIsOption && a == "-")))
          return Usage("unknown option '" + a + "'");
        const std::string refusal = argument(o, a, ended);
        if (!refusal.empty()) return Usage(refusal);
        continue;
      }
      switch (row->role) {
        case OptionRole::End:
          ended = true;
          continue;
        case OptionRole::Help:
          std::fputs(Help().c_str(), stdout);
          std::fflush(stdout);
          return -1;
        case OptionRole::Version:
          // Reached only in a program gvx starts, run by hand.
          return Usage("unknown option '" + a + "'");
        case OptionRole::Take:
          break;
      }
      std::vector<std::string> values;
      if (joined) {
        values.push_back(a.substr(std::strlen(row->names)));
      } else {
        const size_t n = std::min(static_cast<size_t>(row->values), args.size() - i - 1);
        if (n < static_cast<size_t>(row->values) && row->missing) return Usage(row->missing);
        values.assign(args.begin() + static_cast<long>(i + 1), args.begin() + static_cast<long>(i + 1 + n));
        i += n;
      }
      if (row->nonEmpty && std::any_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); }))
        return Usage(row->missing);
      const std::string refusal = row->take(o, a, values);
      if (!refusal.empty()) return Usage(refusal);
    }
    return 0;
  }
};

}  // namespace gvx::cli
