#pragma once
// The board module of the LEGO WeDo 2.0 hub, reached over Bluetooth Low
// Energy through the BLED112 dongle: two device ports with motors, tilt or
// distance sensors, a button, a light, a sounder and supply readings. The
// hub's notifications update the module's state at once; the editor's
// commands only change it, and the poll tick's output pass writes it.
#include <string>
#include <vector>

#include "bluetooth/BleBoard.h"
#include "boards/ble_hubs/wedo2_outputs.h"
#include "bridge/BoardModules.h"

namespace WeDo2 {

inline Hub hub;

// The link, scan, connection and output-pass frame this board shares with
// the other BLE boards.
ble::BleBoard& Board();
// The board's row for the link layer, the request handler, the timed-block
// thread and the test window.
BoardModule Module();

void HandleScratch(std::string& reply, const std::vector<std::string>& path);
// The hub's notifications (the facade's value callback).
void onCharacteristicValueChanged(int32_t connection, int32_t handle, const std::string& value);

}  // namespace WeDo2
