#pragma once

#include <cstdint>
#include <string>

#include "platform/thread.h"

// Ends a timed block: lists the job id on the busy list, sleeps, stops the
// named output on the board chosen at that moment (its row's StopTimedBlock)
// and takes the id off the list again. Start it with
//   std::make_shared<MotorDelayThread>("motor A", seconds, jobId)->Run();
// and keep no reference: it keeps itself alive until it has ended.
class MotorDelayThread : public platform::Thread {
 public:
  MotorDelayThread(std::string MotorDescription, int32_t TimeDelay, std::string WaitThreadID);

  const std::string MotorDescription;  // the board's menu word in English ("motor A", "light", ...)
  const int32_t TimeDelay;  // whole seconds
  const std::string WaitThreadID;  // the editor's job id

  // TimeDelay in milliseconds for the sleep: 0 for a negative delay, and the
  // largest Int32 where seconds x 1000 would not fit.
  static int DelayMilliseconds(int32_t seconds);

 protected:
  void Event_Run() override;
};
