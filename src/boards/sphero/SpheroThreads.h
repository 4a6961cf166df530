#pragma once
// Two timed sequences of Sphero packets that run as cooperative threads, so
// that neither the editor's request nor the test window waits for them. Each
// serves the robot board chosen when it starts (Sphero, Ollie or BB8) and
// does nothing for any other board. Start with
//   std::make_shared<OllieHeadingThread>(90, true)->Run();
// and keep no reference: a running thread keeps itself alive.
#include <cstdint>

#include "platform/thread.h"

// Turns the robot on the spot to a heading and makes that its new heading 0.
class OllieHeadingThread : public platform::Thread {
 public:
  OllieHeadingThread(int32_t heading, bool useTail) : useTail(useTail), heading(heading) {}

  const bool useTail;  // back LED on first, so the user sees where the robot's back is
  const int32_t heading;  // degrees

  static constexpr int kTailMs = 300;
  static constexpr int kTurnMs = 800;
  static constexpr int kSettleMs = 300;

 protected:
  void Event_Run() override;
};

// Back LED off, then red, green, blue and off, half a second each.
class OllieRGBThread : public platform::Thread {
 public:
  static constexpr int kStepMs = 500;

 protected:
  void Event_Run() override;
};
