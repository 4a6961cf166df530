/*
 * Checks the calls that let code stand still while Qt's events go on being handled. WaitUntil runs
 * events until its condition holds or its milliseconds are up, and returns true only in the first
 * case. The conditions are flags set by timers, so they can change only if the wait itself runs
 * those timers.
 */
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QTimer>

#include "sim/test_app.h"

namespace {

// Counts how often the loop woke up: a waiting loop that spins wakes
// thousands of times, one that blocks wakes once per event.
struct WakeCounter {
  int wakes = 0;
  QMetaObject::Connection c;
  WakeCounter() {
    c = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [this] { ++wakes; });
  }
  // The connected lambda holds this, so it must be cut off before the counter is gone.
  ~WakeCounter() { QObject::disconnect(c); }
};

}  // namespace

TEST(PlatformEventLoop, WaitUntilRunsTimersInsideAndReturnsWhenDone) {
  sim::TestApp();
  bool flag = false;
  QTimer::singleShot(30, [&] { flag = true; });
  EXPECT_TRUE(platform::WaitUntil([&] { return flag; }, 5000));
}

TEST(PlatformEventLoop, WaitUntilTimesOutWhenNothingHappens) {
  sim::TestApp();
  int64_t start = platform::Milliseconds();
  EXPECT_FALSE(platform::WaitUntil([] { return false; }, 50));
  EXPECT_GE(platform::Milliseconds() - start, 50);
}

TEST(PlatformEventLoop, IdleWaitBlocksInsteadOfSpinning) {
  sim::TestApp();
  WakeCounter counter;
  platform::WaitUntil([] { return false; }, 200);
  EXPECT_LT(counter.wakes, 20);
}

TEST(PlatformEventLoop, DoEventsRunsWhatIsPending) {
  sim::TestApp();
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  platform::DoEvents();
  EXPECT_TRUE(ran);
}

TEST(PlatformEventLoop, NestedWaitsEachSeeTheirOwnCondition) {
  sim::TestApp();
  bool inner = false, outer = false, innerDone = false;
  // The inner wait runs inside a timer of the outer one. At 40 ms it must itself run the timer
  // that sets inner; only then can outer be set.
  QTimer::singleShot(10, [&] {
    innerDone = platform::WaitUntil([&] { return inner; }, 5000);
    outer = true;
  });
  QTimer::singleShot(40, [&] { inner = true; });
  EXPECT_TRUE(platform::WaitUntil([&] { return outer; }, 5000));
  EXPECT_TRUE(innerDone);
}

TEST(PlatformEventLoop, TicksCountSixtyPerSecond) {
  int64_t t0 = platform::Ticks(), m0 = platform::Milliseconds();
  sim::pumpFor(std::chrono::milliseconds(100));
  int64_t ticks = platform::Ticks() - t0, ms = platform::Milliseconds() - m0;
  // For 100 ms this expects 6 ticks, with one tick allowed for rounding.
  EXPECT_NEAR(double(ticks), ms * 60.0 / 1000.0, 1.0);
}
