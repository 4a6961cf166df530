#include "boards/sphero/SpheroThreads.h"

#include "boards/sphero/SpheroSenders.h"
#include "boards/sphero/sphero_packet.h"
#include "core/App.h"
#include "platform/event_loop.h"

void OllieHeadingThread::Event_Run() {
  // Read once: a board chosen while the thread runs does not redirect it.
  const SpheroSenders* robot = SpheroRobots::Find(App::useBoard);
  if (!robot) return;
  if (useTail) {
    robot->SendTailLedOn();
    platform::SleepCurrentThread(kTailMs);
  }
  // A roll at speed 0 turns on the spot; straight to the transport, so the
  // last roll speed stays what the editor set.
  robot->SendPacket(SpheroPacket::Roll(heading, 0));
  platform::SleepCurrentThread(kTurnMs);
  robot->SendPacket(SpheroPacket::SetHeadingZero());
  platform::SleepCurrentThread(kSettleMs);
  // The back LED stays on: the user sees the robot's new back.
}

void OllieRGBThread::Event_Run() {
  const SpheroSenders* robot = SpheroRobots::Find(App::useBoard);
  if (!robot) return;
  robot->SendTailLedOff();
  platform::SleepCurrentThread(kStepMs);
  constexpr int32_t kSteps[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  for (const auto& rgb : kSteps) {
    robot->SendRgb(rgb[0], rgb[1], rgb[2]);
    platform::SleepCurrentThread(kStepMs);
  }
}
