#pragma once
// The real program offscreen with the WeDo and PicoBoard boards installed,
// a private home folder, dialogs recorded and a pretend HID backend: what
// the board tests and the end-to-end tests start from.
#include <filesystem>
#include <string>

#include "sim/dialog_recorder.h"
#include "sim/hid_test_backend.h"
#include "sim/private_home.h"

class winMain;

namespace usbtest {

class UsbRig {
  // First, so that the application object already sees the private home.
  sim::PrivateHome home_{"usb"};

 public:
  UsbRig();
  ~UsbRig();
  UsbRig(const UsbRig&) = delete;
  UsbRig& operator=(const UsbRig&) = delete;

  // Start-up as main() runs it: board rows, the application's Open
  // handler, the main window.
  winMain& Open();

  // Chooses the board, types the port (for a serial board) and presses
  // Connect, as the user does. The recorded dialogs start afresh.
  void Connect(const std::string& board, const std::string& port = "");
  void Disconnect();

  std::string StatusText() const;
  std::string Lamp() const;
  std::string LiveText() const;
  bool ConnectShown() const;

  sim::DialogRecorder dialogs;
  sim::HidTestBackend& hid;
};

}  // namespace usbtest
