#pragma once
// A LEGO WeDo 1.0 hub on the HID test backend. It reports, as the hub does,
// the supply voltage and the raw value and device ID of both ports, again and
// again while the program has it open; it records every output report.
#include <cstdint>
#include <string>
#include <vector>

#include <QTimer>

#include "sim/hid_test_backend.h"

namespace sim {

// Device IDs the hub reports for what is plugged into a port.
namespace WeDoDevice {
constexpr uint8_t kNothing = 0;
constexpr uint8_t kTilt = 38;
constexpr uint8_t kDistance = 180;
constexpr uint8_t kLamp = 200;
constexpr uint8_t kMotor = 240;
}  // namespace WeDoDevice

struct WeDoPort {
  uint8_t raw = 0;
  uint8_t id = WeDoDevice::kNothing;
};

// The 8-byte input report of these readings.
std::string WeDoInputReport(uint8_t supply, const WeDoPort& a, const WeDoPort& b);

class WeDoHubSim {
 public:
  static constexpr uint16_t kVendorId = 0x0694;
  static constexpr uint16_t kProductId = 3;
  static constexpr int kReportIntervalMs = 10;

  // Adds the hub to the backend; it starts reporting once it is opened.
  explicit WeDoHubSim(HidTestBackend& backend, const std::string& product = "LEGO USB Hub V1.00");

  uint8_t supply = 153;  // 7.497 V
  WeDoPort portA, portB;
  // False keeps the hub quiet between the reports a test sends itself.
  bool reporting = true;

  // Sends the current readings now instead of waiting for the next report.
  void report();
  const std::vector<std::string>& outputReports() const { return device_.outputReports(); }
  void unplug() { device_.unplug(); }
  bool isOpen() const { return device_.isOpen(); }
  FakeHidDevice& device() { return device_; }

 private:
  FakeHidDevice& device_;
  QTimer timer_;
};

}  // namespace sim
