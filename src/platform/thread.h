#pragma once

#include <memory>

namespace platform {

namespace detail {
struct FiberState;
struct FiberSwitch;
}  // namespace detail

// A cooperative thread: its body runs in a fiber on the main thread and gives
// the event loop its turn in SleepCurrentThread / DoEvents / WaitUntil.
// Nothing runs in parallel, so module variables need no locks.
//
// Create with std::make_shared. Run() schedules the body to start on the next
// turn of the event loop (the caller carries on first, as with the
// framework's threads). The thread keeps itself alive until its body ends.
// An exception escaping Event_Run goes to the unhandled-exception hook.
class Thread : public std::enable_shared_from_this<Thread> {
 public:
  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the body on the next loop turn; ignored while already running.
  void Run();
  // True from Run() until the body has ended.
  bool IsRunning() const;

 protected:
  virtual void Event_Run() = 0;

 private:
  friend struct detail::FiberSwitch;
  std::unique_ptr<detail::FiberState> fiber_;
};

}  // namespace platform
