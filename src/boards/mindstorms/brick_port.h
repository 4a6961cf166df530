#pragma once
#include <cstdint>

namespace Mindstorms {

// Opens the port remembered for the chosen brick. The status "Attempting to
// communicate with %1", the yellow lamp and a redraw come first: a Bluetooth
// port can take seconds to open, and the window must say meanwhile what it
// is doing. A port that does not open has had its message, its status and
// the window's reset. True when open.
bool OpenBrickPort(int32_t baudRate);

}  // namespace Mindstorms
