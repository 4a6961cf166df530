/*
 * Checks threads that run as fibers interleaved with the event loop. Run only schedules the body;
 * sleeping, waiting or calling DoEvents inside it lets the loop and other fibers go on until it is
 * resumed. The tests pump the loop from outside and record the order of events in plain local
 * variables. Several use a pty device to show that serial data still arrives while a fiber or the
 * main code waits.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "platform/event_loop.h"
#include "platform/serial_port.h"
#include "platform/unhandled.h"
#include "sim/pty_device.h"
#include "sim/test_app.h"

using namespace std::chrono_literals;

namespace {

class LambdaThread : public platform::Thread {
 public:
  explicit LambdaThread(std::function<void()> body) : body_(std::move(body)) {}

 protected:
  void Event_Run() override { body_(); }

 private:
  std::function<void()> body_;
};

// Bodies mostly capture the test's locals by reference, so a test has to wait for the body to end
// before it returns.
std::shared_ptr<LambdaThread> Start(std::function<void()> body) {
  auto t = std::make_shared<LambdaThread>(std::move(body));
  t->Run();
  return t;
}

class EchoDevice : public sim::PtyDevice {
 protected:
  // The prefix tells a reply from the request: "ping" comes back as "re:ping".
  void onBytes(const std::string& bytes) override { send("re:" + bytes); }
};

}  // namespace

TEST(PlatformThread, RunStartsOnTheNextLoopTurnAndEndsWithItsBody) {
  sim::TestApp();
  std::vector<std::string> order;
  auto t = Start([&] {
    order.push_back("body");
    EXPECT_TRUE(platform::InFiber());
  });
  // Its first place in the list shows that the body did not run inside Run, although IsRunning is
  // already true.
  order.push_back("after Run");
  EXPECT_TRUE(t->IsRunning());
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 2s));
  EXPECT_EQ(order, (std::vector<std::string>{"after Run", "body"}));
  EXPECT_FALSE(platform::InFiber());
}

TEST(PlatformThread, KeepsItselfAliveUntilItsBodyEnds) {
  sim::TestApp();
  bool ended = false;
  // The returned pointer is a temporary that is gone after this statement, and a weak_ptr owns
  // nothing, so only the thread itself can keep the object alive.
  std::weak_ptr<LambdaThread> weak = Start([&] {
    platform::SleepCurrentThread(20);
    ended = true;
  });
  EXPECT_FALSE(weak.expired());
  ASSERT_TRUE(sim::pumpUntil([&] { return ended; }, 2s));
  // The flag is set while the body is still running, so the object may outlive it by some loop
  // turns.
  sim::pumpUntil([&] { return weak.expired(); }, 1s);
  EXPECT_TRUE(weak.expired());
}

TEST(PlatformThread, SleepingFiberLetsAPumpingWaitOnAPtyReceiveData) {
  EchoDevice device;
  ASSERT_TRUE(device.ok());
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  port.setBaud(12);
  ASSERT_TRUE(port.Open());
  std::string got;
  port.DataAvailable = [&] { got += port.ReadAll(); };

  std::vector<std::string> events;
  auto sleeper = Start([&] {
    events.push_back("fiber sleeps");
    platform::SleepCurrentThread(150);
    events.push_back("fiber woke");
  });
  // Makes sure the fiber has reached its sleep before the request goes out. Its 150 ms must
  // outlast the round trip to the device, or the expected order would not hold.
  sim::pumpUntil([&] { return !events.empty(); }, 2s);
  port.Write("ping");
  ASSERT_TRUE(platform::WaitUntil([&] { return got == "re:ping"; }, 2000));
  events.push_back("reply seen");
  ASSERT_TRUE(sim::pumpUntil([&] { return !sleeper->IsRunning(); }, 2s));
  EXPECT_EQ(events, (std::vector<std::string>{"fiber sleeps", "reply seen", "fiber woke"}));
}

TEST(PlatformThread, FiberWaitsOnAPtyWhileTheMainLoopIdles) {
  EchoDevice device;
  ASSERT_TRUE(device.ok());
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  ASSERT_TRUE(port.Open());
  std::string got;
  port.DataAvailable = [&] { got += port.ReadAll(); };
  bool answered = false;
  auto t = Start([&] {
    port.Write("x");
    // The fiber only waits here; the main loop's pumping is what delivers the reply to
    // DataAvailable and lets the condition come true.
    answered = platform::WaitUntil([&] { return got == "re:x"; }, 2000);
  });
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 3s));
  EXPECT_TRUE(answered);
}

TEST(PlatformThread, FiberWaitGivesUpAtItsTimeout) {
  sim::TestApp();
  bool result = true;
  // The result starts as true, so the false expected below can only come from the wait.
  auto t = Start([&] { result = platform::WaitUntil([] { return false; }, 40); });
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 2s));
  EXPECT_FALSE(result);
}

TEST(PlatformThread, AFlagSetByAFiberEndsTheMainWaitWithoutAnotherEvent) {
  sim::TestApp();
  bool go = false, fiberSaw = false;
  auto t = Start([&] {
    platform::WaitUntil([&] { return go; }, -1);
    fiberSaw = true;
  });
  QTimer::singleShot(20, [&] { go = true; });
  // Only the idle hook resumes the fiber and no event follows, so the main
  // wait must look again before it blocks; otherwise only its deadline would
  // wake it.
  int64_t start = platform::Milliseconds();
  EXPECT_TRUE(platform::WaitUntil([&] { return fiberSaw; }, 3000));
  // A true result alone could come from a last look at the deadline; the elapsed time rules that
  // out.
  EXPECT_LT(platform::Milliseconds() - start, 3000);
}

TEST(PlatformThread, DoEventsInsideAFiberYieldsToOthers) {
  sim::TestApp();
  std::string trace;
  auto a = Start([&] {
    for (int i = 0; i < 3; ++i) {
      trace += 'a';
      platform::DoEvents();
    }
  });
  auto b = Start([&] {
    for (int i = 0; i < 3; ++i) {
      trace += 'b';
      platform::DoEvents();
    }
  });
  ASSERT_TRUE(sim::pumpUntil([&] { return !a->IsRunning() && !b->IsRunning(); }, 2s));
  // Each DoEvents hands over after one letter. Without the handover the first fiber would finish
  // its loop and the trace would be "aaabbb".
  EXPECT_EQ(trace, "ababab");
}

TEST(PlatformThread, FiberResumesFromInsideANestedPumpingWait) {
  sim::TestApp();
  bool fiberDone = false, nestedSawIt = false;
  auto t = Start([&] {
    platform::SleepCurrentThread(20);
    fiberDone = true;
  });
  // This wait runs inside a timer callback that the outer pumpUntil is serving, so the sleeping
  // fiber must be resumed from the inner loop.
  QTimer::singleShot(0, [&] { nestedSawIt = platform::WaitUntil([&] { return fiberDone; }, 2000); });
  ASSERT_TRUE(sim::pumpUntil([&] { return nestedSawIt; }, 3s));
}

TEST(PlatformThread, ExceptionStaysInsideTheFiberAndReachesTheHandler) {
  sim::TestApp();
  std::string seen;
  platform::SetUnhandledExceptionHandler([&](const std::exception_ptr& e) {
    // An exception_ptr gives access to its exception only by rethrowing it.
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen = ex.what();
    }
    return true;
  });
  auto t = Start([] {
    // The sleep makes the fiber throw after it has been suspended and resumed, not on its first
    // stretch.
    platform::SleepCurrentThread(5);
    throw std::runtime_error("motor thread failed");
  });
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 2s));
  EXPECT_EQ(seen, "motor thread failed");
  // The handler is global and refers to a local string, so it must be gone before the test
  // returns.
  platform::SetUnhandledExceptionHandler(nullptr);
}

TEST(PlatformThread, RunAgainAfterTheBodyEndedStartsItOnceMore) {
  sim::TestApp();
  int runs = 0;
  auto t = Start([&] { ++runs; });
  t->Run();  // already running: ignored
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 2s));
  // Accepted, since the first run has ended. The total is 2; it would be 3 if the early call had
  // counted.
  t->Run();
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 2s));
  EXPECT_EQ(runs, 2);
}
