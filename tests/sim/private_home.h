#pragma once
// A home folder of the test's own, with the XDG folders inside it, so that
// settings, documents and the single-instance lock never touch the user's.
#include <filesystem>
#include <string>

namespace sim {

class PrivateHome {
 public:
  // tag names the folder: tests of different programs may run at once.
  explicit PrivateHome(const std::string& tag);
  ~PrivateHome();
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path configFolder() const { return path_ / "config"; }

 private:
  std::filesystem::path path_;
};

}  // namespace sim
