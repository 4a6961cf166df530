/*
 * Opens the shared serial port in two layers. SerialPort_Open binds the name, sets the line and
 * opens, reporting only true or false; ComPort_OpenShared adds the message, status and lamp for
 * the user.
 */
#include <QComboBox>
#include <string>

#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/serial_port.h"

namespace ComLink {
namespace {

// The port remembered for the board list's row; "" before the list is bound.
std::string RememberedPortName() {
  // An unbound list gives -1, which the range check below turns into "", as it does a row past the
  // end of useComPort.
  const int row = Utility::popBoard ? Utility::popBoard->currentIndex() : -1;
  if (row < 0 || row >= int(App::useComPort.size())) return "";
  return App::useComPort[row];
}

}  // namespace

bool SerialPort_Open(const SerialOpenHabits& habits) {
  if (!Utility::sp) return false;
  platform::SerialPort& port = *Utility::sp;
  const std::string name = RememberedPortName();
  // "ttyUSB0" gets the prefix, while "/dev/ttyUSB0" is used as it stands. An empty name has no
  // slash either, so the port name becomes the prefix alone.
  const bool prefixed = name.find('/') == std::string::npos;
  port.SetPortName(prefixed ? App::useMacPortNamePrefix + name : name);
  if (prefixed && habits.flushAfterPrefixedName) port.Flush();
  port.setBaud(GetBaudRateConstant(habits.baudRate));
  port.setCTS(false);
  port.setXON(false);
  port.setDTR(false);
  if (!port.Open()) return false;
  // Set only after Open succeeded; a failed attempt leaves the flag as it was.
  flgComPortOpen = true;
  if (habits.discardAfterOpen) port.ReadAll();
  return true;
}

bool ComPort_OpenShared(const SerialOpenHabits& habits) {
  if (!SerialPort_Open(habits)) {
    // "Cannot open" alone leaves a user outside the port's group guessing.
    const std::string text = Utility::sp && Utility::sp->OpenDenied() ? kPortDeniedMessage : habits.cannotOpenMessage;
    Foreign::Say(Foreign::Foreign(text, {RememberedPortName(), std::to_string(habits.baudRate)}), 0, "Veltrix");
    SetCommsLinkStatus(habits.unableToOpenStatus, App::useBoard, false);
    BoardHost::ResetControls();
    return false;
  }
  SetCommsLinkStatus("Attempting to communicate with %1", App::useBoard, false);
  SetCommsLinkLed("Yellow");
  return true;
}

}  // namespace ComLink
