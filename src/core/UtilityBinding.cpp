/*
 * Connects the main window's controls to the shared pointers and fills the port and board lists
 * from App's settings. Init stores the pointers first, because Init_ComPort reads popBoard, then
 * fills both lists through Init_PopupMenuAdd, selects the saved board and reports the link as not
 * connected.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "core/App.h"
#include "core/BoardCatalogue.h"
#include "core/Kestrom.h"
#include "core/Utility.h"
#include "platform/server_socket.h"
#include "platform/text.h"

namespace Utility {
void ComPort_Refresh() { App::useComPortList.clear(); }

void Init_PopupMenuAdd(QComboBox* popup, const std::string& text) {
  if (!popup) return;
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return;
  for (int row = 0; row < popup->count(); ++row) {
    if (platform::TextEquals(popup->itemText(row).toStdString(), trimmed)) {
      popup->setCurrentIndex(row);
      return;
    }
  }
  popup->addItem(QString::fromStdString(trimmed));
  popup->setCurrentIndex(popup->count() - 1);
}

void Init_CboMenuAdd(QComboBox* popup, const std::string& text) { Init_PopupMenuAdd(popup, text); }

void Init_ComPort(QComboBox* portControl) {
  if (!portControl) return;
  portControl->clear();
  if (App::useComPortList.empty()) ComPort_Refresh();
  // Works on a copy, so that taking items off leaves the known port list whole.
  std::string ports = App::useComPortList;
  while (!ports.empty()) Init_PopupMenuAdd(portControl, List_GetFirst(ports, "|"));
  // No selected row, or a row without a remembered port, gives an empty text. Init_CboMenuAdd
  // ignores that, and the last port added stays selected.
  const int row = popBoard ? popBoard->currentIndex() : -1;
  const std::string remembered = row >= 0 && size_t(row) < App::useComPort.size() ? App::useComPort[size_t(row)] : "";
  Init_CboMenuAdd(portControl, remembered);
}

void Init(QWidget* window, QComboBox* portControl, QComboBox* boardPopup, QWidget* lamp, QLineEdit* statusField,
          const platform::ServerSocket* serverSocket, platform::SerialPort* serialPort, platform::Timer* pollTimer,
          const LinkStatusSetters& linkStatus) {
  popComPort = portControl;
  popBoard = boardPopup;
  ledCommsLinkStatus = lamp;
  txtLedStatus = statusField;
  sp = serialPort;
  tmr = pollTimer;

  const int port = serverSocket ? serverSocket->Port() : 0;
  if (window)
    window->setWindowTitle(QString::fromStdString(Kestrom::AppName() + " - " + Kestrom::AppDescription() + " (" +
                                                  std::to_string(port) + ")"));
  Init_ComPort(popComPort);
  // Without a board list there is no board to name, so the link setters are not called either.
  if (!popBoard) return;

  {
    // The window must not apply each board as it is added.
    const QSignalBlocker quiet(popBoard);
    // Board names must differ by more than case: a repeated name would only select the earlier
    // row, and later rows would no longer match their index in App::useComPort.
    popBoard->clear();
    // A row's index is also its index into App::useComPort.
    for (int row = 0; row < BoardCatalogue::ListRows(); ++row)
      Init_PopupMenuAdd(popBoard, BoardCatalogue::AtListRow(row)->name);
    // Adding a row also selects it, so the last board is current here. If that were the saved one,
    // selecting it again would raise no signal.
    popBoard->setCurrentIndex(-1);
  }
  // Row 0 is used when no row matches the saved board's name.
  int saved = 0;
  for (int row = 0; row < popBoard->count(); ++row) {
    if (platform::TextEquals(popBoard->itemText(row).toStdString(), App::useBoard)) {
      saved = row;
      break;
    }
  }
  // From no selection, so the window applies this board exactly once.
  popBoard->setCurrentIndex(saved);

  if (linkStatus.SetCommsLinkStatus)
    linkStatus.SetCommsLinkStatus("Not connected to %1", popBoard->currentText().toStdString(), false);
  if (linkStatus.SetCommsLinkLed) linkStatus.SetCommsLinkLed("Red");
}

}  // namespace Utility
