#pragma once
// A pretend SBrick behind the BLED112 simulator: it advertises Vengit's
// manufacturer data, holds the remote-control service with its two
// characteristics, and decodes what the program writes to them on its own,
// from the device's command layout: quick-drive bytes per channel, the
// drive command that sets the LED, and the watchdog time-out. It keeps the
// watchdog's clock too: a gap between drive writes longer than the time-out
// counts as a trip and stops the channels, as the real device stops them.
#include <QElapsedTimer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/ble_peripheral.h"

namespace sim {

class SBrickPeripheral : public BlePeripheral {
 public:
  explicit SBrickPeripheral(std::string_view macText = "00:07:80:D0:51:7A", std::string_view name = "SBrick");

  // One channel as the last quick-drive write left it: level 0 off, 1..127
  // from slowest to full power.
  struct Channel {
    int level = 0;
    bool reverse = false;
  };
  // A, B, C, D. The quick-drive characteristic takes them as A, C, B, D.
  std::array<Channel, 4> channels{};
  int quickDrives = 0;  // quick-drive writes taken
  int led = -1;  // LED mode last set: 0 green, 1 flashing; -1 never set
  int ledCommands = 0;
  int watchdogTenths = -1;  // watchdog time-out last set; -1 never set
  int watchdogTrips = 0;  // times the watchdog stopped the channels
  std::vector<std::string> unknownCommands;  // remote-control writes it did not understand

  // The longest time between two drive writes since the watchdog was set,
  // up to now, in milliseconds.
  int64_t LongestDriveGapMs() const;

  uint16_t remoteControl = 0;  // value handles
  uint16_t quickDrive = 0;

 protected:
  uint16_t OnWrite(uint16_t handle, const std::string& data, bool withResponse) override;

 private:
  void TakeQuickDrive(const std::string& data);
  void TakeRemoteControl(const std::string& data);
  void CheckWatchdog();

  QElapsedTimer clock_;
  int64_t lastDriveMs_ = -1;
  int64_t longestGapMs_ = 0;
};

}  // namespace sim
