#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid.h"

namespace sim {

// The device side of one pretend HID device, driven by a test or a board
// simulator. It stays valid as long as its backend.
class FakeHidDevice {
 public:
  // Delivers an input report to the program, through the event loop as a
  // real device's report arrives. Ignored while the program has not opened it.
  void pushInput(const std::string& report);
  // Output reports the program sent, oldest first.
  const std::vector<std::string>& outputReports() const { return state_->outputs; }
  // Pulls the plug: the program gets Removed once, sends fail, and the
  // device no longer enumerates.
  void unplug();
  bool isOpen() const { return state_->opened != nullptr; }
  bool plugged() const { return state_->plugged; }

  platform::HidDeviceInfo info;

 private:
  friend class HidTestBackend;
  struct State {
    platform::HidDevice* opened = nullptr;
    std::vector<std::string> outputs;
    bool plugged = true;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class HidTestBackend : public platform::HidBackend {
 public:
  // Makes a backend and installs it as platform::Hid(); the platform owns it.
  static HidTestBackend& Install();

  FakeHidDevice& addDevice(uint16_t vendorId, uint16_t productId, const std::string& product = {});

  std::vector<platform::HidDeviceInfo> Enumerate(uint16_t vid, uint16_t pid) override;
  std::unique_ptr<platform::HidDevice> Open(const platform::HidDeviceInfo& info) override;

 private:
  std::vector<std::unique_ptr<FakeHidDevice>> devices_;
};

}  // namespace sim
