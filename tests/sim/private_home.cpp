/*
 * Builds a temporary folder tree named by tag and process id and points HOME and the XDG variables
 * at it, so it must be constructed before other code reads them.
 */
#include "sim/private_home.h"

#include <cstdlib>
#include <unistd.h>

namespace sim {

PrivateHome::PrivateHome(const std::string& tag)
    : path_(std::filesystem::temp_directory_path() / ("veltrix-" + tag + "-" + std::to_string(getpid()))) {
  // Process ids recur, so a folder left by an earlier run may exist.
  std::filesystem::remove_all(path_);
  for (const char* sub : {"config", "Documents", "Desktop", "runtime"})
    std::filesystem::create_directories(path_ / sub);
  std::filesystem::permissions(path_ / "runtime", std::filesystem::perms::owner_all);
  setenv("HOME", path_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (path_ / "Documents").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", (path_ / "Desktop").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (path_ / "runtime").c_str(), 1);
}

PrivateHome::~PrivateHome() {
  // With an error code, a failed removal cannot throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace sim
