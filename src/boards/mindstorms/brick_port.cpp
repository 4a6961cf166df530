/*
 * Shows the attempt in the window first, then opens the serial link with default settings changed
 * only in the baud rate, and returns its result.
 */
#include "boards/mindstorms/brick_port.h"

#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/App.h"

namespace Mindstorms {

bool OpenBrickPort(int32_t baudRate) {
  ComLink::SetCommsLinkStatus("Attempting to communicate with %1", App::useBoard, false);
  ComLink::SetCommsLinkLed("Yellow");
  BoardHost::Refresh();
  ComLink::SerialOpenHabits habits;
  habits.baudRate = baudRate;
  return SerialLink::Open(habits);
}

}  // namespace Mindstorms
