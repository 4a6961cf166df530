#include "bridge/MotorDelayThread.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "bridge/BoardModules.h"
#include "bridge/BusyList.h"
#include "core/App.h"
#include "platform/event_loop.h"
#include "platform/text.h"

namespace {
int g_waiting = 0;
}

MotorDelayThread::MotorDelayThread(std::string MotorDescription, std::chrono::milliseconds TimeDelay,
                                   std::string WaitThreadID)
    : MotorDescription(std::move(MotorDescription)),
      TimeDelay(std::clamp(TimeDelay, std::chrono::milliseconds(0), kMaxDelay)),
      WaitThreadID(std::move(WaitThreadID)) {}

bool MotorDelayThread::HasRoom() { return g_waiting < kMaxWaiting; }

int MotorDelayThread::Waiting() { return g_waiting; }

bool MotorDelayThread::Start(std::string MotorDescription, std::chrono::milliseconds TimeDelay,
                             std::string WaitThreadID) {
  if (!HasRoom()) return false;
  std::shared_ptr<MotorDelayThread> thread(
      new MotorDelayThread(std::move(MotorDescription), TimeDelay, std::move(WaitThreadID)));
  // Listed before the command's answer is written: a poll handled in this
  // same loop turn (the next request of the packet, another connection) must
  // already keep the editor's block waiting.
  BusyList::Add(thread->WaitThreadID);
  ++g_waiting;
  thread->Run();
  return true;
}

std::chrono::milliseconds MotorDelayThread::DelayOf(std::string_view seconds) {
  const double ms = platform::Val(seconds) * 1000;
  if (!(ms > 0)) return std::chrono::milliseconds(0);
  if (ms >= double(kMaxDelay.count())) return kMaxDelay;
  return std::chrono::milliseconds(platform::ToInt32(ms));
}

void MotorDelayThread::Event_Run() {
  // Whatever the stop does, the block stops counting and its id goes: a listed
  // id keeps the editor's block waiting for ever.
  struct Done {
    const std::string& id;
    ~Done() {
      --g_waiting;
      BusyList::Remove(id);
    }
  } done{WaitThreadID};
  platform::SleepCurrentThread(int(TimeDelay.count()));
  // The board chosen now, not when the block started: the user may have
  // connected another board meanwhile.
  const BoardModule* board = BoardModules::Find(App::useBoard);
  if (board && board->StopTimedBlock) board->StopTimedBlock(MotorDescription);
}
