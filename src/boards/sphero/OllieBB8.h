#pragma once
// The board modules of the Sphero Ollie and the Sphero BB-8 over BLE: the same
// robot twice, each with its own texts and state.
#include "boards/sphero/SpheroBleRobot.h"

namespace Ollie {
SpheroBleRobot& Robot();
}

namespace BB8 {
SpheroBleRobot& Robot();
}
