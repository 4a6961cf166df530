/*
 * Runs the real main window for a test and keeps a record of what it shows or asks the system to
 * open. The constructor writes the settings and installs the recording handlers, so both are in
 * place before Open starts the program. The handlers and the rig hold one shared record, which the
 * tests read back, while the status, lamp and live texts come straight from the window's controls
 * and need it open. The destructor closes a window still open before it takes the handlers away.
 */
#include "ui/main_window_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <fstream>
#include <sstream>

#include "core/App.h"
#include "core/Kestrom.h"
#include "core/WinApi.h"
#include "platform/event_loop.h"
#include "platform/shell.h"
#include "ui/winMain.h"

namespace uitest {

namespace {

class RecordingDialogs : public platform::DialogHandler {
 public:
  explicit RecordingDialogs(std::shared_ptr<MainWindowRig::Shared> shared) : shared_(std::move(shared)) {}
  platform::DialogResult Show(const platform::MessageDialog& dialog) override {
    // Runs before the dialog is recorded, so a callback that reads dialogs() sees only the earlier
    // ones.
    if (shared_->onDialog) shared_->onDialog(dialog);
    shared_->dialogs.push_back(dialog);
    return platform::DialogResult::Action;
  }
  std::optional<std::string> Save(const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {
    return std::nullopt;
  }

 private:
  std::shared_ptr<MainWindowRig::Shared> shared_;
};

}  // namespace

MainWindowRig::MainWindowRig(const std::string& settingsIni) : shared_(std::make_shared<Shared>()) {
  // The temporary stream closes at the end of the statement, so the text is on disk before Open.
  // An empty text creates no file.
  if (!settingsIni.empty()) std::ofstream(SettingsFile()) << settingsIni;
  platform::SetDialogHandler(std::make_unique<RecordingDialogs>(shared_));
  // The lambda captures this copy and not the rig, so the record lives as long as the handler.
  auto shared = shared_;
  platform::SetOpenWithSystemHandler([shared](const std::string& item) {
    shared->opened.push_back(item);
    return true;
  });
}

MainWindowRig::~MainWindowRig() {
  if (winMain::exists()) winMain::instance().close();
  // The single-instance lock lives in the private settings folder removed below.
  WinApi::CloseMutex();
  platform::SetOpenWithSystemHandler(nullptr);
  platform::SetDialogHandler(nullptr);
}

winMain& MainWindowRig::Open() {
  App::Event_Open();
  return winMain::instance();
}

void MainWindowRig::Close() {
  if (winMain::exists()) winMain::instance().close();
  App::Event_Close();
}

void MainWindowRig::ChooseBoard(const std::string& board) {
  QComboBox* list = winMain::instance().popBoard;
  // An unknown name gives -1, which clears the selection without reporting an error.
  list->setCurrentIndex(list->findText(QString::fromStdString(board)));
}

void MainWindowRig::Pump(int ms) {
  // The condition is never met, so the wait lasts its full time while events are handled.
  platform::WaitUntil([] { return false; }, ms);
}

std::string MainWindowRig::StatusText() const { return winMain::instance().txtLedStatus->text().toStdString(); }

std::string MainWindowRig::Lamp() const { return winMain::instance().LampColour(); }

std::string MainWindowRig::LiveText() const { return winMain::instance().txtDebug->toPlainText().toStdString(); }

std::filesystem::path MainWindowRig::SettingsFile() const {
  return home_.configFolder() / (Kestrom::AppName() + ".ini");
}

std::string MainWindowRig::ReadSettingsFile() const {
  std::ifstream in(SettingsFile());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace uitest
