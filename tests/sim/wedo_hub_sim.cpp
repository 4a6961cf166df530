/*
 * Feeds a fake HID device with WeDo input reports, from a repeating timer while the device is open
 * and reporting is on, or at once through report().
 */
#include "sim/wedo_hub_sim.h"

namespace sim {

// Bytes 0, 6 and 7 stay zero.
std::string WeDoInputReport(uint8_t supply, const WeDoPort& a, const WeDoPort& b) {
  std::string out(8, '\0');
  out[1] = static_cast<char>(supply);
  out[2] = static_cast<char>(a.raw);
  out[3] = static_cast<char>(a.id);
  out[4] = static_cast<char>(b.raw);
  out[5] = static_cast<char>(b.id);
  return out;
}

WeDoHubSim::WeDoHubSim(HidTestBackend& backend, const std::string& product)
    : device_(backend.addDevice(kVendorId, kProductId, product)) {
  timer_.setInterval(kReportIntervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (reporting && device_.isOpen()) report();
  });
  timer_.start();
}

void WeDoHubSim::report() { device_.pushInput(WeDoInputReport(supply, portA, portB)); }

}  // namespace sim
