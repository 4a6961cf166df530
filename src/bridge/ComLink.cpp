#include "bridge/ComLink.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "bridge/BoardModules.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/text.h"

namespace ComLink {
namespace {

const BoardModule* ChosenBoard() { return BoardModules::Find(App::useBoard); }

std::optional<QColor> LampColour(const std::string& name) {
  if (platform::TextEquals(name, "Red")) return QColor(255, 0, 0);
  if (platform::TextEquals(name, "Yellow")) return QColor(255, 255, 0);
  if (platform::TextEquals(name, "Green")) return QColor(0, 255, 0);
  return std::nullopt;
}

// The port remembered for the board list's row; "" before the list is bound.
std::string RememberedPortName() {
  const int row = Utility::popBoard ? Utility::popBoard->currentIndex() : -1;
  if (row < 0 || row >= int(App::useComPort.size())) return "";
  return App::useComPort[row];
}

}  // namespace

void ComPort_Start() {
  if (const BoardModule* board = ChosenBoard(); board && board->ComPort_Start) board->ComPort_Start();
}

void ComPort_Stop() {
  if (const BoardModule* board = ChosenBoard(); board && board->ComPort_Stop) board->ComPort_Stop();
}

void ComPort_DataReceived(const std::string& text) {
  if (text.empty()) return;
  if (const BoardModule* board = ChosenBoard(); board && board->ComPort_DataReceived)
    board->ComPort_DataReceived(text);
}

void PollTimer_Ticked() {
  const BoardModule* board = ChosenBoard();
  if (!board) return;
  if (board->PollTimer_Ticked) board->PollTimer_Ticked();
  // The dongle counts its own waits down on the boards' tick.
  if (board->bleTick && BleTickHook) BleTickHook();
}

int32_t GetBaudRateConstant(int32_t rate) {
  const auto& rates = platform::SerialPort::kBaudRates;
  for (size_t i = 0; i < std::size(rates); ++i)
    if (rates[i] == rate) return int32_t(i);
  Foreign::Say(Foreign::Foreign("Invalid baud rate %1", {std::to_string(rate)}), 0, "Veltrix");
  return 0;
}

void SetCommsLinkLed(const std::string& colour) {
  QWidget* lamp = Utility::ledCommsLinkStatus;
  if (!lamp) return;
  if (auto fill = LampColour(colour)) {
    QPalette palette = lamp->palette();
    palette.setColor(QPalette::Window, *fill);
    lamp->setPalette(palette);
  }
  lamp->update();
}

void SetCommsLinkStatus(const std::string& status, const std::string& argument, bool force) {
  if (!force && platform::TextEquals(status, useComPortStatus) &&
      platform::TextEquals(argument, useComPortStatusArg))
    return;
  // The cache is complete before any control is touched: a control's update
  // may run the event loop, and a nested call must see the new pair.
  useComPortStatus = status;
  useComPortStatusArg = argument;
  const std::vector<std::string> arguments =
      argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument};
  if (Utility::ledCommsLinkStatus)
    Utility::ledCommsLinkStatus->setToolTip(QString::fromStdString(Foreign::Foreign(status, arguments)));
  if (Utility::txtLedStatus)
    Utility::txtLedStatus->setText(QString::fromStdString(Foreign::Foreign(status, arguments)));
}

bool SerialPort_Open(const SerialOpenHabits& habits) {
  if (!Utility::sp) return false;
  platform::SerialPort& port = *Utility::sp;
  const std::string name = RememberedPortName();
  const bool prefixed = name.find('/') == std::string::npos;
  port.SetPortName(prefixed ? App::useMacPortNamePrefix + name : name);
  if (prefixed && habits.flushAfterPrefixedName) port.Flush();
  port.setBaud(GetBaudRateConstant(habits.baudRate));
  port.setCTS(false);
  port.setXON(false);
  port.setDTR(false);
  if (!port.Open()) return false;
  flgComPortOpen = true;
  if (habits.discardAfterOpen) port.ReadAll();
  return true;
}

bool ComPort_OpenShared(const SerialOpenHabits& habits) {
  if (!SerialPort_Open(habits)) {
    Foreign::Say(
        Foreign::Foreign(habits.cannotOpenMessage, {RememberedPortName(), std::to_string(habits.baudRate)}), 0,
        "Veltrix");
    SetCommsLinkStatus(habits.unableToOpenStatus, App::useBoard, false);
    if (ResetControlsHook) ResetControlsHook();
    return false;
  }
  SetCommsLinkStatus("Attempting to communicate with %1", App::useBoard, false);
  SetCommsLinkLed("Yellow");
  return true;
}

}  // namespace ComLink
