#pragma once
// What only the file each build compiles for itself knows: the tests' own code
// may be compiled once and linked into both the plain and the sanitized programs.
namespace gvxtest {

// True when the code under test runs under AddressSanitizer and UndefinedBehaviorSanitizer.
bool UnderSanitizers();

}  // namespace gvxtest
