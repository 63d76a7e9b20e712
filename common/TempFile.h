#pragma once
#include <string>

namespace gvx {

// Creates a new, empty temporary file beside `cible` for an atomic write:
// the name is `cible` + ".tmp-" + random letters and digits, created with
// O_CREAT | O_EXCL (never through an existing name or a planted link) and
// the usual permissions of a new file. Returns the open descriptor
// (write-only, close-on-exec) and sets `nom`; returns -1 with errno set when
// the file cannot be created.
int CreeTemporaire(const std::string& cible, std::string& nom);

// Removes the temporary files of `cible` that a write killed half-way left
// behind (names CreeTemporaire gives, nothing else). Called once a write of
// `cible` has succeeded.
void RetireTemporairesAbandonnes(const std::string& cible);

}  // namespace gvx
