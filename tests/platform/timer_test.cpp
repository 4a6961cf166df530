/*
 * Runs platform::Timer on a live event loop and counts its ticks. Each test calls sim::TestApp()
 * first, sets Action and a period, and then pumps the loop: pumpUntil waits for an expected tick
 * up to a limit, while pumpFor lets time pass in which an unwanted tick could show. Setting a mode
 * other than kModeOff is what starts the countdown.
 */
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/event_loop.h"
#include "platform/unhandled.h"
#include "sim/test_app.h"

using namespace std::chrono_literals;

TEST(PlatformTimer, ModeOneFiresOnceAndThenReadsOff) {
  sim::TestApp();
  platform::Timer t;
  int fired = 0;
  t.Action = [&] { ++fired; };
  t.setPeriod(10);
  t.setMode(platform::Timer::kModeSingle);
  ASSERT_TRUE(sim::pumpUntil([&] { return fired == 1; }, 2s));
  EXPECT_EQ(t.Mode(), platform::Timer::kModeOff);
  // Six periods of 10 ms go by here, so a timer that kept repeating would raise the count above 1.
  sim::pumpFor(60ms);
  EXPECT_EQ(fired, 1);
}

TEST(PlatformTimer, ModeTwoRepeatsUntilModeZero) {
  sim::TestApp();
  platform::Timer t;
  int fired = 0;
  t.Action = [&] {
    // The timer is switched off from inside its own Action, so setMode must work while a tick is
    // being delivered.
    if (++fired == 3) t.setMode(platform::Timer::kModeOff);
  };
  t.setPeriod(10);
  t.setMode(platform::Timer::kModeMultiple);
  ASSERT_TRUE(sim::pumpUntil([&] { return fired == 3; }, 2s));
  sim::pumpFor(60ms);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(t.Mode(), platform::Timer::kModeOff);
}

TEST(PlatformTimer, NewTimerIsOffAndNeverFires) {
  sim::TestApp();
  platform::Timer t;
  bool fired = false;
  t.Action = [&] { fired = true; };
  t.setPeriod(5);
  sim::pumpFor(40ms);
  EXPECT_FALSE(fired);
}

TEST(PlatformTimer, SettingTheModeAgainRestartsTheCountdown) {
  sim::TestApp();
  platform::Timer t;
  bool fired = false;
  t.Action = [&] { fired = true; };
  t.setPeriod(200);
  t.setMode(platform::Timer::kModeMultiple);
  sim::pumpFor(120ms);
  ASSERT_FALSE(fired);
  t.setMode(platform::Timer::kModeMultiple);
  int64_t restarted = platform::Milliseconds();
  ASSERT_TRUE(sim::pumpUntil([&] { return fired; }, 3s));
  // Without a restart the tick would come about 80 ms after the second setMode (200 - 120). The
  // bound is 195, not 200, to leave 5 ms for timer rounding.
  EXPECT_GE(platform::Milliseconds() - restarted, 195);
}

TEST(PlatformTimer, ChangingThePeriodWhileRunningRestartsIt) {
  sim::TestApp();
  platform::Timer t;
  bool fired = false;
  t.Action = [&] { fired = true; };
  t.setPeriod(5000);
  t.setMode(platform::Timer::kModeSingle);
  // The first period of 5000 ms lies beyond the 2 s limit, so the wait succeeds only if this call
  // replaces the running countdown.
  t.setPeriod(10);
  EXPECT_TRUE(sim::pumpUntil([&] { return fired; }, 2s));
}

TEST(PlatformTimer, ExceptionFromTheActionGoesToTheHandlerAndTheTimerGoesOn) {
  sim::TestApp();
  int reported = 0;
  platform::SetUnhandledExceptionHandler([&](const std::exception_ptr&) {
    ++reported;
    return true;
  });
  platform::Timer t;
  t.Action = [] { throw std::runtime_error("tick failed"); };
  t.setPeriod(5);
  t.setMode(platform::Timer::kModeMultiple);
  // A second report proves that the timer ticked again after the first exception.
  EXPECT_TRUE(sim::pumpUntil([&] { return reported >= 2; }, 2s));
  platform::SetUnhandledExceptionHandler(nullptr);
}
