#pragma once
// What the SBrick takes over its two GATT characteristics: the quick-drive
// bytes of its four channels and the remote-control commands for its LED and
// its watchdog.
#include <cstdint>
#include <string>

#include "bluetooth/advertising_data.h"
#include "boards/ble_hubs/motor_channels.h"

namespace SBrick {

constexpr const char* kQuickDriveUuid = "489A6AE0-C1AB-4C9C-BDB2-11D373C1B7FB";
constexpr const char* kRemoteControlUuid = "02B8CBCC-0E25-4BDA-8790-A15F53E6010F";

// The SBrick's mark in a scan: manufacturer data that opens with Vengit's
// company identifier 0x0198, low byte first.
bool IsSBrickAdvertisement(const ble::AdStructure& s);

// Bits 1..7 the drive level (0 off, 1..127 for powers 0..100), bit 0 the
// direction (set for reverse). The power is clamped to 0..100 first.
uint8_t getMotorsGetSpeedByte(bool on, int32_t power, int32_t direction);

// The four channel bytes in the device's order A, C, B, D.
std::string QuickDriveBytes(const BleMotors::Channels& channels);

// 01 04 00 m: m 0 green, 1 flashing (the low 8 bits of the mode).
std::string LedCommand(int32_t mode);

// 0D t: the device stops its channels when no command came for t tenths of a
// second (the low 8 bits of the time-out).
std::string WatchdogCommand(int32_t tenths);

}  // namespace SBrick
