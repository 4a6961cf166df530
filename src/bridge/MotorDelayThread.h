#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/thread.h"

// Ends a timed block: the job id is on the busy list from the moment the block
// is started, the thread sleeps, stops the named output on the board chosen at
// that moment (its row's StopTimedBlock) and takes the id off the list again.
// A board's command handler does
//   if (!MotorDelayThread::HasRoom()) return;   // answered, not run
//   ... switch the output on ...
//   MotorDelayThread::Start("motor A", MotorDelayThread::DelayOf(seconds), jobId);
class MotorDelayThread : public platform::Thread {
 public:
  // Timed blocks waiting at once: a classroom project has a handful; each one
  // holds a sleeping thread and a busy-list entry that every poll answer carries.
  static constexpr int kMaxWaiting = 100;
  static constexpr std::chrono::milliseconds kMaxDelay = std::chrono::hours(24);

  // True while fewer than kMaxWaiting blocks wait. A block past the limit is
  // not run: its id is never listed, so the editor's block ends at once.
  static bool HasRoom();
  // Lists the job id now, so that the answer to this command and every poll
  // after it carry it, and starts the wait. False, with nothing listed or
  // started, when HasRoom() is false.
  static bool Start(std::string MotorDescription, std::chrono::milliseconds TimeDelay, std::string WaitThreadID);
  // The seconds as the editor sends them, fractions kept, in whole
  // milliseconds: 0 for a negative or non-number, at most kMaxDelay.
  static std::chrono::milliseconds DelayOf(std::string_view seconds);
  // Blocks waiting now.
  static int Waiting();

  const std::string MotorDescription;  // the board's menu word in English ("motor A", "light", ...)
  const std::chrono::milliseconds TimeDelay;
  const std::string WaitThreadID;  // the editor's job id

 protected:
  void Event_Run() override;

 private:
  MotorDelayThread(std::string MotorDescription, std::chrono::milliseconds TimeDelay, std::string WaitThreadID);
};
