/*
 * Recognises an SBrick's advertisement and builds the byte strings written to the device, from the
 * arguments alone. QuickDriveBytes gets one byte per channel from getMotorsGetSpeedByte; the LED
 * and watchdog commands go through Byte, which keeps the low 8 bits.
 */
#include "boards/ble_hubs/sbrick_frames.h"

#include <algorithm>
#include <string_view>

namespace SBrick {
namespace {

constexpr uint8_t kAdManufacturerData = 0xFF;
constexpr std::string_view kVengitCompanyId = "\x98\x01";
constexpr uint8_t kCmdLed = 0x01;
constexpr uint8_t kLedSubCommand[] = {0x04, 0x00};
constexpr uint8_t kCmdWatchdog = 0x0D;

char Byte(int32_t v) { return static_cast<char>(v & 0xFF); }

}  // namespace

bool IsSBrickAdvertisement(const ble::AdStructure& s) {
  // Data shorter than the identifier gives a shorter piece, which simply compares unequal.
  return s.type == kAdManufacturerData && s.data.substr(0, kVengitCompanyId.size()) == kVengitCompanyId;
}

uint8_t getMotorsGetSpeedByte(bool on, int32_t power, int32_t direction) {
  int32_t level = 0;
  if (on) {
    // Clamped, so that a power outside 0..100 never wraps into full speed.
    const int32_t p = std::clamp(power, 0, 100);
    // Power 50 gives 63 + 1 = 64, so the byte is 128 forward and 129 in reverse. The 1 added keeps
    // a channel that is on at power 0 apart from one that is off.
    level = p * 126 / 100 + 1;
  }
  const int32_t reverse = direction < 0 ? 1 : 0;
  return static_cast<uint8_t>((2 * level + reverse) & 0xFF);
}

std::string QuickDriveBytes(const BleMotors::Channels& channels) {
  std::string out;
  for (size_t index : {0, 2, 1, 3}) {
    const BleMotors::Channel& c = channels[index];
    out += static_cast<char>(getMotorsGetSpeedByte(c.on, c.speed, c.dir));
  }
  return out;
}

std::string LedCommand(int32_t mode) {
  std::string out;
  out += Byte(kCmdLed);
  for (uint8_t b : kLedSubCommand) out += Byte(b);
  out += Byte(mode);
  return out;
}

std::string WatchdogCommand(int32_t tenths) {
  std::string out;
  out += Byte(kCmdWatchdog);
  out += Byte(tenths);
  return out;
}

}  // namespace SBrick
