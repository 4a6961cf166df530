#pragma once
// The board module of the Sphero Ollie over BLE.
#include "boards/sphero/SpheroBleRobot.h"

namespace Ollie {

SpheroBleRobot& Robot();
BoardModule Module();

}  // namespace Ollie
