// Board choice, Connect and Disconnect, the port list link, Help, the version
// link, and the window's serial port and timers.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bridge/ComLink.h"
#include "bridge/SocketHandler.h"
#include "config.h"
#include "core/App.h"
#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/BoardCatalogue.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/LinkLabel.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "ui/winMain.h"
#include "ui/winTest.h"

namespace {

// The port remembered for a board-list row; "" for no row.
std::string RememberedPort(int row) {
  if (row < 0 || row >= static_cast<int>(App::useComPort.size())) return "";
  return App::useComPort[row];
}

}  // namespace

void winMain::popBoard_Change() {
  if (isLoading) return;
  int newPort = Socket->Port();
  lnkBLED112->setVisible(false);
  lnkBLEDReset->setVisible(false);

  const std::string board = popBoard->currentText().toStdString();
  const BoardCatalogue::Board* row = BoardCatalogue::Find(board);
  if (row) {
    newPort = BoardCatalogue::HttpPort(*row);
    // Translated, as every other text of the window is.
    lblComPort->SetText(Foreign::Foreign(row->portLabel));
    if (row->ble) lnkBLED112->setVisible(true);
  }

  SetTemplateSelection();

  const int boardRow = popBoard->currentIndex();
  const std::string remembered = RememberedPort(boardRow);
  Utility::Init_PopupMenuAdd(cboComPort, remembered);
  if (boardRow >= 0) {
    // No early exit: of several equal rows the last stays selected.
    for (int i = 0; i < popComPort->count(); ++i)
      if (!remembered.empty() && platform::TextEquals(popComPort->itemText(i).toStdString(), remembered))
        popComPort->setCurrentIndex(i);
  }
  if (popComPort->currentIndex() < 0 && popComPort->count() > 0) popComPort->setCurrentIndex(0);

  const bool serial = !row || row->serialControls;
  cboComPort->setVisible(serial);
  lnkRefresh->setVisible(serial);
  lnkOpenDeviceManager->setVisible(serial);
  if (!serial) popComPort->setVisible(false);

  ComLink::SetCommsLinkStatus("Not connected to %1", board, false);

  if (Socket->Port() != newPort) {
    Server_Stop();
    Socket->setPort(newPort);
    Server_Start();
  }
  SetTitleFromPort();
}

void winMain::btnConnect_Action() {
  const std::string board = popBoard->currentText().toStdString();
  if (platform::TextEquals(board, "Tolvane Board")) {
    Foreign::Say(Foreign::Foreign("Tolvane Board support coming soon!"), 0, "Veltrix");
    return;
  }
  btnDisconnect->setVisible(true);
  btnConnect->setVisible(false);
  popComPort->setEnabled(false);
  cboComPort->setEnabled(false);
  popBoard->setEnabled(false);
  App::useBoard = board;
  const int row = popBoard->currentIndex();
  if (row >= 0 && row < static_cast<int>(App::useComPort.size()))
    App::useComPort[row] = VisiblePortControl()->currentText().toStdString();
  // The swapped buttons and locked controls show while the board starts,
  // which may wait on its device for a long time.
  Refresh();
  ComLink::ComPort_Start();
}

void winMain::btnDisconnect_Action() {
  // Pressed again while the first end still waits: that end resets the window.
  if (!ComLink::ComPort_Stop()) return;
  ResetControls();
}

void winMain::lnkRefresh_Action() {
  App::useComPortList = "";
  Utility::Init_ComPort(VisiblePortControl());
}

void winMain::btnTest_Action() { winTest::instance().ShowModal(); }

void winMain::OpenPage(const char* address) {
  const std::string page = Kestrom::PageAddress(address);
  if (!page.empty()) platform::OpenWithSystem(page);
}

void winMain::btnHelp_Action() { OpenPage(config::kHelpAddress); }

bool winMain::lblVersion_MouseDown(int, int) {
  OpenPage(config::kProductAddress);
  return false;
}

void winMain::ComPort_DataAvailable() {
  const std::string text = ComPort->ReadAll();
  if (!text.empty()) ComLink::ComPort_DataReceived(text);
}

void winMain::PollTimer_Action() { ComLink::PollTimer_Ticked(); }
