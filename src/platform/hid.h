#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct HidDeviceInfo {
  std::string path;
  uint16_t vendorId = 0, productId = 0;
  std::string product;
};

// One opened HID device. Input reports and removal arrive on the main thread.
class HidDevice {
 public:
  virtual ~HidDevice();
  // Sends one output report (bytes without a report id; id 0 is prepended
  // by the backend where the device needs it). False when the device refused.
  virtual bool SendReport(const std::string& bytes) = 0;

  std::function<void(const std::string& report)> InputReport;
  // Called once when the device goes away; no reports follow.
  std::function<void()> Removed;
};

class HidBackend {
 public:
  virtual ~HidBackend();
  virtual std::vector<HidDeviceInfo> Enumerate(uint16_t vid, uint16_t pid) = 0;
  // Null when the device cannot be opened.
  virtual std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info) = 0;
};

// The backend in use: by default hidapi on hidraw.
HidBackend& Hid();
// Replaces the backend (tests install their own); null restores the default.
void SetHidBackend(std::unique_ptr<HidBackend> backend);

}  // namespace platform
