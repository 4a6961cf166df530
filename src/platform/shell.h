#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ShellResult {
  int exitCode = -1;  // -1 when the program could not be started or timed out
  std::string output;  // standard output and error output, merged
};

// Runs a program with an argument list (no shell involved).
ShellResult Execute(const std::string& program, const std::vector<std::string>& args);
// Runs a fixed literal line through sh -c with LC_ALL=C. Only for lines written
// in the source: never splice a path, name or other data into it.
ShellResult ExecuteFixedCommandLine(const std::string& line);

// Opens a file or an address with the system (xdg-open, the path as one argument).
bool OpenWithSystem(const std::string& pathOrUrl);

// Seam for tests: when set, OpenWithSystem hands the item to it instead of
// launching anything, and returns its result. Empty restores the real opener.
void SetOpenWithSystemHandler(std::function<bool(const std::string& pathOrUrl)> handler);

}  // namespace platform
