#pragma once
#include <string>
#include <vector>

namespace gvx::cli {

// Replaces gvx by the program `programme` of gvx's own folder (the commands
// that need Qt live in programs of their own, so every other command starts
// quickly and small), with `nom` as its name and the arguments. Returns only
// when it cannot start: the message is on standard error, the status 2.
int ExecProgram(const char* programme, const char* nom, const std::vector<std::string>& args);

}  // namespace gvx::cli
