#pragma once
// The board module of the SBrick: a four-channel motor controller reached
// over Bluetooth Low Energy through the BLED112 dongle. The editor's commands
// only change the module's state; the poll tick's output pass carries it to
// the device, so no request ever waits for the dongle.
#include <cstdint>
#include <string>
#include <vector>

#include "bluetooth/BleBoard.h"
#include "boards/ble_hubs/sbrick_state.h"
#include "bridge/BoardModules.h"

namespace SBrick {

inline State state;

// Tenths of a second without drive bytes after which the device stops its
// channels: a lost link must not leave a model running. The passes write the
// drive bytes at least every 300 ms.
constexpr int32_t kWatchdogTenths = 20;

// The link, scan, connection and output-pass frame this board shares with
// the other BLE boards.
ble::BleBoard& Board();
// The board's row for the link layer, the request handler, the timed-block
// thread and the test window.
BoardModule Module();

void HandleScratch(std::string& reply, const std::vector<std::string>& path);
// Writes the watchdog time-out to the device; true when it confirmed.
bool setWatchdog(int32_t tenths);

}  // namespace SBrick
