#include "bridge/MotorDelayThread.h"

#include <limits>
#include <utility>

#include "bridge/BoardModules.h"
#include "bridge/BusyList.h"
#include "core/App.h"
#include "platform/event_loop.h"

MotorDelayThread::MotorDelayThread(std::string MotorDescription, int32_t TimeDelay, std::string WaitThreadID)
    : MotorDescription(std::move(MotorDescription)), TimeDelay(TimeDelay), WaitThreadID(std::move(WaitThreadID)) {}

int MotorDelayThread::DelayMilliseconds(int32_t seconds) {
  constexpr int32_t kMaxMs = std::numeric_limits<int32_t>::max();
  if (seconds <= 0) return 0;
  if (seconds > kMaxMs / 1000) return kMaxMs;
  return seconds * 1000;
}

void MotorDelayThread::Event_Run() {
  BusyList::Add(WaitThreadID);
  platform::SleepCurrentThread(DelayMilliseconds(TimeDelay));
  // The board chosen now, not when the block started: the user may have
  // connected another board meanwhile.
  const BoardModule* board = BoardModules::Find(App::useBoard);
  try {
    if (board && board->StopTimedBlock) board->StopTimedBlock(MotorDescription);
  } catch (...) {
    // A listed id keeps the editor's block waiting for ever, so it goes even
    // when the board's stop fails.
    BusyList::Remove(WaitThreadID);
    throw;
  }
  BusyList::Remove(WaitThreadID);
}
