#pragma once
// One connection to a WeDo hub over the platform's HID interface: finds the
// hub, opens it, delivers its input reports and its removal to the WeDo
// module, writes output reports.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/hid.h"

class MyMacHIDMBS : public std::enable_shared_from_this<MyMacHIDMBS> {
 public:
  static constexpr uint16_t kVendorId = 0x0694;  // LEGO
  static constexpr uint16_t kProductId = 3;  // WeDo 1.0 hub

  // Looks for the hub; false when none is plugged in.
  bool FindHub();
  // The hub's product name, for failure messages.
  const std::string& Product() const { return info_.product; }

  // Opens the hub found; false when the system refuses it.
  bool Connect();
  // The last Connect failed because this user may not open the hub's node
  // (no udev rule gives it to them).
  bool ConnectDenied() const { return connectDenied_; }
  // Starts delivery of input reports and removal to the WeDo module.
  void InstallCallback();
  // Writes one output report; false when the device refused it.
  bool SendMessageMemory(const std::string& report);
  // Closes the device at once, so that it can be opened again. From inside
  // one of the device's own callbacks it goes on the next turn of the event
  // loop instead, not under the feet of the code that called us.
  void Disconnect();

  // The result of the last operation, 0 when it succeeded; shown to the
  // user after a failed write.
  int32_t Lasterror = 0;

 private:
  void Event_ReceivedData(const std::string& data);
  void Event_DeviceRemoved();

  // Runs a device callback, counting how deep we are inside callbacks.
  template <typename F>
  void InCallback(F&& f);

  int callbackDepth_ = 0;
  bool connectDenied_ = false;
  platform::HidDeviceInfo info_;
  std::unique_ptr<platform::HidDevice> device_;
};
