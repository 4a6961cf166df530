#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/private_home.h"

namespace coretest {

// The test's own home; its config folder holds the settings and the
// instance lock, so they never touch the real home.
class TempHome {
 public:
  std::filesystem::path path() const { return home_.configFolder(); }
  std::filesystem::path operator/(const std::string& name) const { return path() / name; }

 private:
  sim::PrivateHome home_{"core"};
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace coretest
