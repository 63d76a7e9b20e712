#pragma once
// Running a built program from a test: through the shell, with both output
// streams captured in files of a scratch folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gvxtest {

struct ProgramRun {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out, err;
};

// One shell word, whatever the text holds.
inline std::string ShellQuote(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

inline std::string FileText(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs `command` (shell text: environment, program, subcommand) followed by
// the quoted arguments; the streams go through files of `scratch`.
inline ProgramRun RunProgram(const std::string& command, const std::vector<std::string>& args,
                             const std::filesystem::path& scratch) {
  std::string cmd = command;
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  const auto out = scratch / ".out", err = scratch / ".err";
  cmd += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  const int r = std::system(cmd.c_str());
  ProgramRun run;
  run.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  run.out = FileText(out);
  run.err = FileText(err);
  std::error_code ec;
  std::filesystem::remove(out, ec);
  std::filesystem::remove(err, ec);
  return run;
}

}  // namespace gvxtest
