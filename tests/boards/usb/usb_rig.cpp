/*
 * Drives the real program for the board tests by working its widgets and reading back what they
 * show. The constructor prepares the application object and the pretend HID backend; Open then
 * installs the boards and creates the window, and has to come before Connect or Disconnect.
 * Connect finds the board by its name in the list. The destructor takes things down in reverse,
 * with the backend last.
 */
#include "boards/usb/usb_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "boards/usb/InstallUsbBoards.h"
#include "core/App.h"
#include "core/AutoSizePushButton.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace usbtest {
// The comma operator makes sim::TestApp() run before the backend is installed; the reference binds
// to what Install() returns.
UsbRig::UsbRig() : hid((sim::TestApp(), sim::HidTestBackend::Install())) {}

UsbRig::~UsbRig() {
  // Asks first, because a test may end without having opened the window.
  if (winMain::exists()) winMain::instance().close();
  App::Event_Close();
  platform::SetHidBackend(nullptr);
}

winMain& UsbRig::Open() {
  InstallUsbBoards();
  App::Event_Open();
  return winMain::instance();
}

void UsbRig::Connect(const std::string& board, const std::string& port) {
  winMain& w = winMain::instance();
  // findText gives -1 for a name that is not in the list, which leaves no board selected, so the
  // name must match the list's text.
  w.popBoard->setCurrentIndex(w.popBoard->findText(QString::fromStdString(board)));
  if (!port.empty()) w.cboComPort->setCurrentText(QString::fromStdString(port));
  // What the board shows counts from here: a server port that another
  // program holds on a shared machine is not the board's business.
  dialogs.shown.clear();
  w.btnConnect->click();
}

void UsbRig::Disconnect() { winMain::instance().btnDisconnect->click(); }

std::string UsbRig::StatusText() const { return winMain::instance().txtLedStatus->text().toStdString(); }

std::string UsbRig::Lamp() const { return winMain::instance().LampColour(); }

std::string UsbRig::LiveText() const { return winMain::instance().txtDebug->toPlainText().toStdString(); }

bool UsbRig::ConnectShown() const {
  winMain& w = winMain::instance();
  // isVisibleTo tells whether the button would show inside its window, even when the window itself
  // is not on screen.
  return w.btnConnect->isVisibleTo(&w);
}

}  // namespace usbtest
