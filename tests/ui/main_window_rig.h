#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "sim/private_home.h"

class winMain;

namespace uitest {

// Everything a test needs to run the real main window offscreen: a private
// home and settings folder, dialogs answered at once and recorded, opened
// files and addresses recorded instead of launched. Board tests use it to
// click Connect and read the status line, the lamp and the live panel.
class MainWindowRig {
 public:
  // settingsIni: the settings file's text before start-up; empty for none.
  explicit MainWindowRig(const std::string& settingsIni = "");
  ~MainWindowRig();
  MainWindowRig(const MainWindowRig&) = delete;
  MainWindowRig& operator=(const MainWindowRig&) = delete;

  // The application's Open handler, then the main window, as start-up runs them.
  winMain& Open();
  // Closes the main window as the user would and runs the application's Close handler.
  void Close();

  // Selects the board-list row with this text, as the user does.
  void ChooseBoard(const std::string& board);
  // Lets the event loop run for about ms milliseconds.
  static void Pump(int ms);

  std::string StatusText() const;
  std::string Lamp() const;
  std::string LiveText() const;

  std::filesystem::path SettingsFile() const;
  std::string ReadSettingsFile() const;

  struct Shared {
    std::vector<platform::MessageDialog> dialogs;
    std::vector<std::string> opened;
    // Called while a dialog is "open", before it is answered.
    std::function<void(const platform::MessageDialog&)> onDialog;
  };
  const std::vector<platform::MessageDialog>& dialogs() const { return shared_->dialogs; }
  const std::vector<std::string>& opened() const { return shared_->opened; }
  void onDialog(std::function<void(const platform::MessageDialog&)> f) { shared_->onDialog = std::move(f); }

  const std::filesystem::path& home() const { return home_.path(); }

 private:
  // First, so that everything after it sees the private home.
  sim::PrivateHome home_{"ui"};
  std::shared_ptr<Shared> shared_;
};

}  // namespace uitest
