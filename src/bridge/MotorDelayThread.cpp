#include "bridge/MotorDelayThread.h"

#include <limits>
#include <utility>

MotorDelayThread::MotorDelayThread(std::string MotorDescription, int32_t TimeDelay,
                                   std::string WaitThreadID)
    : MotorDescription(std::move(MotorDescription)),
      TimeDelay(TimeDelay),
      WaitThreadID(std::move(WaitThreadID)) {}

int MotorDelayThread::DelayMilliseconds(int32_t seconds) {
  constexpr int32_t kMaxMs = std::numeric_limits<int32_t>::max();
  if (seconds <= 0) return 0;
  if (seconds > kMaxMs / 1000) return kMaxMs;
  return seconds * 1000;
}
