// What board code may do to the window, installed while the window is open.
#include <QPlainTextEdit>
#include <QPushButton>

#include "bridge/BoardHost.h"
#include "bridge/BoardModules.h"
#include "platform/timer.h"
#include "ui/BLE_SelectMac_Window.h"
#include "ui/winMain.h"

void winMain::InstallBoardHost() {
  BoardHost::Operations host;
  host.ResetControls = [this] { ResetControls(); };
  host.ShowLive = [this](const std::string& text) {
    // Laying out and repainting the panel is most of what an idle board
    // costs: an unchanged table is left alone.
    const QString shown = QString::fromStdString(text);
    if (txtDebug->toPlainText() != shown) txtDebug->setPlainText(shown);
    txtDebug->setVisible(true);
  };
  host.EnableTest = [this](bool enabled) { btnTest->setEnabled(enabled); };
  host.StartCoastTimer = [this](int periodMs) {
    tmrCoast->setPeriod(periodMs);
    tmrCoast->setMode(platform::Timer::kModeMultiple);
  };
  host.Refresh = [this] { Refresh(); };
  host.ChooserOpen = [] { BLE_SelectMac_Window::instance(); };
  host.ChooserAdd = [](const std::string& row) {
    if (BLE_SelectMac_Window::exists()) BLE_SelectMac_Window::instance().addItem(row);
  };
  host.ChooserShowModal = [] {
    std::string chosen;
    auto previous = BLE_SelectMac_Window::ResultSink;
    BLE_SelectMac_Window::ResultSink = [&chosen, previous](const std::string& address) {
      chosen = address;
      if (previous) previous(address);
    };
    BLE_SelectMac_Window::instance().ShowModal();
    BLE_SelectMac_Window::ResultSink = previous;
    return chosen;
  };
  // The chooser refuses every close but its buttons' own: an unanswered one
  // goes as Cancel does.
  host.ChooserClose = [] {
    if (BLE_SelectMac_Window::exists()) BLE_SelectMac_Window::instance().btnCancel_Action();
  };
  BoardHost::Install(std::move(host));
}

void winMain::tmrCoast_Action() {
  tmrCoast->setMode(platform::Timer::kModeOff);
  BoardModules::ForEach([](const BoardModule& board) {
    if (board.EndCoasting) board.EndCoasting();
  });
}
