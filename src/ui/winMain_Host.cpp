// What board code may do to the window, installed while the window is open.
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "bridge/BoardHost.h"
#include "bridge/BoardModules.h"
#include "platform/timer.h"
#include "ui/BLE_SelectMac_Window.h"
#include "ui/winMain.h"

namespace {

// The answer of the chooser the BLE link opened, once given.
std::optional<std::string> chooserAnswer;

}  // namespace

void winMain::InstallBoardHost() {
  BoardHost::Operations host;
  host.ResetControls = [this] { ResetControls(); };
  host.ShowLive = [this](const std::string& text) {
    ShowLive(text);
    txtDebug->setVisible(true);
  };
  host.EnableTest = [this](bool enabled) { btnTest->setEnabled(enabled); };
  host.StartCoastTimer = [this](int periodMs) {
    tmrCoast->setPeriod(periodMs);
    tmrCoast->setMode(platform::Timer::kModeMultiple);
  };
  host.Refresh = [this] { Refresh(); };
  // The chooser is modal, and the user's to answer, from its opening on:
  // also while the dongle still starts its scan, before the wait for the
  // answer has begun. The answer is kept from then.
  host.ChooserOpen = [] {
    chooserAnswer.reset();
    BLE_SelectMac_Window::ResultSink = [](const std::string& address) { chooserAnswer = address; };
    BLE_SelectMac_Window::instance();
  };
  host.ChooserAdd = [](const std::string& row) {
    if (BLE_SelectMac_Window::exists()) BLE_SelectMac_Window::instance().addItem(row);
  };
  host.ChooserShowModal = [] {
    if (!chooserAnswer && BLE_SelectMac_Window::exists()) BLE_SelectMac_Window::instance().ShowModal();
    return chooserAnswer.value_or("");
  };
  host.ChooserClose = BLE_SelectMac_Window::CancelOpen;
  BoardHost::Install(std::move(host));
}

void winMain::tmrCoast_Action() {
  tmrCoast->setMode(platform::Timer::kModeOff);
  BoardModules::ForEach([](const BoardModule& board) {
    if (board.EndCoasting) board.EndCoasting();
  });
}
