/*
 * Plays the device end of an SBrick link: the constructor lays out the advertisement and the GATT
 * table, and OnWrite sends each write to a decoder chosen by its value handle. The decoders turn
 * raw bytes into the public fields. Both share lastDriveMs_, from which the watchdog gap is
 * measured; no timer runs, so a trip is noticed when the next quick-drive write comes in.
 */
#include "sim/sbrick_peripheral.h"

#include <algorithm>

namespace sim {
namespace {

// Vengit Ltd.'s company identifier, low byte first, opens the SBrick's
// manufacturer data; the rest is its product and firmware record.
constexpr char kVengitManufacturerData[] = "\x98\x01\x06\x00\x00\x04\x0B\x06\x0B";
constexpr uint8_t kAdManufacturerData = 0xFF;
constexpr uint8_t kAdFlags = 0x01;

constexpr const char* kRemoteControlService = "4DC591B0-857C-41DE-B5F1-15ABDA665B0C";
constexpr const char* kRemoteControlCommands = "02B8CBCC-0E25-4BDA-8790-A15F53E6010F";
constexpr const char* kQuickDrive = "489A6AE0-C1AB-4C9C-BDB2-11D373C1B7FB";

// Remote-control commands: 01 drive (channel, direction, power), 0D set
// watchdog (tenths of a second). Drive on channel 4 sets the LED.
constexpr uint8_t kDrive = 0x01;
constexpr uint8_t kSetWatchdog = 0x0D;
constexpr uint8_t kLedChannel = 4;

// The quick-drive bytes come in the order A, C, B, D.
constexpr size_t kQuickDriveOrder[] = {0, 2, 1, 3};

// Without the cast, a byte such as 0xFF could read as -1 where char is signed, which would spoil
// the shifts and comparisons below.
uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

}  // namespace

SBrickPeripheral::SBrickPeripheral(std::string_view macText, std::string_view name)
    : BlePeripheral(macText, kPublicAddress) {
  // The explicit length 9 matters: the manufacturer data has zero bytes in it, and a plain C
  // string would end at the first, after three bytes.
  advertisements = {AdStructure(kAdFlags, "\x06") + AdName(name) +
                    AdStructure(kAdManufacturerData, std::string(kVengitManufacturerData, 9))};
  AddService("1800");
  AddCharacteristic("2A00", kRead, std::string(name));
  AddService("180A");
  AddCharacteristic("2A26", kRead, "4.17");
  AddService(kRemoteControlService);
  remoteControl = AddCharacteristic(kRemoteControlCommands, kRead | kWrite);
  quickDrive = AddCharacteristic(kQuickDrive, kWrite | kWriteNoResponse);
  // QElapsedTimer gives no defined elapsed() before it is started, and the decoders read it.
  clock_.start();
}

uint16_t SBrickPeripheral::OnWrite(uint16_t handle, const std::string& data, bool) {
  if (handle == quickDrive) TakeQuickDrive(data);
  if (handle == remoteControl) TakeRemoteControl(data);
  return 0;
}

// Must run before the new levels are stored, or a late write would have its own levels wiped. With
// watchdogTenths at 5, a gap of 500 ms passes and 501 ms trips. A value of 0 or -1 turns the check
// off.
void SBrickPeripheral::CheckWatchdog() {
  const int64_t now = clock_.elapsed();
  if (watchdogTenths > 0 && lastDriveMs_ >= 0) {
    const int64_t gap = now - lastDriveMs_;
    longestGapMs_ = std::max(longestGapMs_, gap);
    if (gap > watchdogTenths * 100) {
      ++watchdogTrips;
      for (Channel& c : channels) c.level = 0;
    }
  }
  lastDriveMs_ = now;
}

void SBrickPeripheral::TakeQuickDrive(const std::string& data) {
  CheckWatchdog();
  ++quickDrives;
  // Bytes FF 00 03 set A to level 127 reversed, C to 0 and B to level 1 reversed; D keeps its
  // state because the write is short. Bytes after the fourth are ignored.
  for (size_t i = 0; i < std::min<size_t>(data.size(), 4); ++i) {
    Channel& c = channels[kQuickDriveOrder[i]];
    c.level = At(data, i) >> 1;
    c.reverse = At(data, i) & 1;
  }
}

void SBrickPeripheral::TakeRemoteControl(const std::string& data) {
  if (data.size() == 4 && At(data, 0) == kDrive && At(data, 1) == kLedChannel) {
    led = At(data, 3);
    ++ledCommands;
  } else if (data.size() == 2 && At(data, 0) == kSetWatchdog) {
    watchdogTenths = At(data, 1);
    // Restarts the gap here, so time before the watchdog was set cannot count towards a trip.
    lastDriveMs_ = clock_.elapsed();
  } else {
    unknownCommands.push_back(data);
  }
}

// Counts the gap still running as well, without ending it or recording a trip.
int64_t SBrickPeripheral::LongestDriveGapMs() const {
  if (watchdogTenths <= 0 || lastDriveMs_ < 0) return longestGapMs_;
  return std::max<int64_t>(longestGapMs_, clock_.elapsed() - lastDriveMs_);
}

}  // namespace sim
