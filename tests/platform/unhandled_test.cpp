/*
 * Follows an exception from where it escapes to the handler set with SetUnhandledExceptionHandler.
 * Two tests throw from QTimer callbacks inside the event loop, and the last calls ReportUnhandled
 * directly. The handler's result decides what follows: true lets the loop run on, false ends it
 * with exit code 1. The handler is global, so each test resets it to nullptr before its captured
 * locals go away.
 */
#include "platform/unhandled.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>

#include "sim/test_app.h"

using namespace std::chrono_literals;

TEST(PlatformUnhandled, ExceptionEscapingAnEventHandlerReachesTheHandler) {
  sim::TestApp();
  std::string seen;
  platform::SetUnhandledExceptionHandler([&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen = ex.what();
    }
    return true;
  });
  QTimer::singleShot(0, [] { throw std::logic_error("nil object"); });
  bool later = false;
  // This shot is due 10 ms after the throwing one, so it runs only if the loop outlived the
  // exception.
  QTimer::singleShot(10, [&] { later = true; });
  ASSERT_TRUE(sim::pumpUntil([&] { return later; }, 2s));  // the program carried on
  EXPECT_EQ(seen, "nil object");
  platform::SetUnhandledExceptionHandler(nullptr);
}

TEST(PlatformUnhandled, HandlerSayingQuitEndsTheEventLoop) {
  platform::Application& app = sim::TestApp();
  platform::SetUnhandledExceptionHandler([](const std::exception_ptr&) { return false; });
  QTimer::singleShot(0, [] { throw std::runtime_error("fatal"); });
  QTimer::singleShot(5000, [&] { app.exit(0); });  // only if quitting failed
  // The codes tell the two ways out apart: 1 comes from the handler's false, 0 from the fallback
  // shot.
  EXPECT_EQ(app.exec(), 1);
  platform::SetUnhandledExceptionHandler(nullptr);
}

TEST(PlatformUnhandled, FaultInsideTheHandlerDoesNotRecurse) {
  sim::TestApp();
  int calls = 0;
  platform::SetUnhandledExceptionHandler([&](const std::exception_ptr&) -> bool {
    ++calls;
    throw std::runtime_error("handler failed too");
  });
  platform::ReportUnhandled(std::make_exception_ptr(std::runtime_error("first")));
  EXPECT_EQ(calls, 1);
  platform::ReportUnhandled(std::make_exception_ptr(std::runtime_error("second")));
  EXPECT_EQ(calls, 2);  // the handler is still in place afterwards
  platform::SetUnhandledExceptionHandler(nullptr);
}
