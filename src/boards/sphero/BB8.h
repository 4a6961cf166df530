#pragma once
// The board module of the Sphero BB-8 over BLE.
#include "boards/sphero/SpheroBleRobot.h"

namespace BB8 {

SpheroBleRobot& Robot();
BoardModule Module();

}  // namespace BB8
