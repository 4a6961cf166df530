#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "platform/fiber_wait.h"

namespace platform {

void DoEvents() {
  if (detail::InFiber()) {
    detail::FiberWait(nullptr, 0);
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A loop that only ever calls DoEvents never blocks, so the idle hook would
  // not run: give waiting fibers their look here.
  detail::ResumeReadyWaiters();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  if (detail::InFiber()) return detail::FiberWait(&done, timeoutMs);
  if (done()) return true;
  // The deadline is a timer in the queue, so the blocking wait below wakes
  // for it like for any other event.
  bool expired = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
  if (timeoutMs >= 0) deadline.start(timeoutMs);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (done()) return true;
    if (expired) return false;
  }
}

void SleepCurrentThread(int ms) {
  if (ms < 0) ms = 0;
  if (detail::InFiber()) {
    detail::FiberWait(nullptr, ms);
    return;
  }
  WaitUntil([] { return false; }, ms);
}

int64_t Milliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t Ticks() { return Milliseconds() * 60 / 1000; }

bool InFiber() { return detail::InFiber(); }

}  // namespace platform
