#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace coretest {

// A folder that lives as long as the test; also the user's config folder, so
// settings and the instance lock never touch the real home.
class TempHome {
 public:
  TempHome() { setenv("XDG_CONFIG_HOME", dir_.path().toStdString().c_str(), 1); }
  std::filesystem::path path() const { return dir_.path().toStdString(); }
  std::filesystem::path operator/(const std::string& name) const { return path() / name; }

 private:
  QTemporaryDir dir_;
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

// Records every dialog and answers at once with a chosen button.
class DialogLog {
 public:
  DialogLog() {
    auto handler = std::make_unique<Handler>();
    handler_ = handler.get();
    platform::SetDialogHandler(std::move(handler));
  }
  ~DialogLog() { platform::SetDialogHandler(nullptr); }

  const std::vector<platform::MessageDialog>& shown() const { return handler_->shown; }
  void answer(platform::DialogResult result) { handler_->answer = result; }

 private:
  struct Handler : platform::DialogHandler {
    std::vector<platform::MessageDialog> shown;
    platform::DialogResult answer = platform::DialogResult::Action;
    platform::DialogResult Show(const platform::MessageDialog& dialog) override {
      shown.push_back(dialog);
      return answer;
    }
    std::optional<std::string> Save(const std::string&, const std::string&, const std::string&,
                                    const std::string&) override {
      return std::nullopt;
    }
  };
  Handler* handler_;
};

}  // namespace coretest
