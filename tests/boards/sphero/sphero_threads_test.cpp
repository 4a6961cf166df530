// The heading and colour threads against recording senders: which packets,
// in which order, how far apart, and for which boards.
#include "boards/sphero/SpheroThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "boards/sphero/SpheroSenders.h"
#include "sim/hex.h"
#include "core/App.h"
#include "platform/event_loop.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

// One packet as a thread handed it over, with the time of that moment.
struct Sent {
  std::string packet;
  int64_t atMs;
};

// Puts a sender that records in place of the serial port. The threads find it under the board's
// name, so the tests steer them by the installed name and App::useBoard.
class SpheroThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TestApp();
    SpheroRobots::Install("Sphero", &robot);
    App::useBoard = "Sphero";
  }

  template <class T, class... Args>
  void RunToEnd(Args... args) {
    // Run() returns before the work is done, so the thread object is held here while events are
    // pumped until it stops.
    auto t = std::make_shared<T>(args...);
    t->Run();
    ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 5s));
  }

  std::vector<std::string> Packets() const {
    std::vector<std::string> out;
    for (const Sent& s : sent) out.push_back(toHex(s.packet));
    return out;
  }

  // Milliseconds from each packet to the next.
  std::vector<int64_t> Gaps() const {
    std::vector<int64_t> out;
    // Starting at 1 gives one gap fewer than there are packets, and an empty list for none or one.
    for (size_t i = 1; i < sent.size(); ++i) out.push_back(sent[i].atMs - sent[i - 1].atMs);
    return out;
  }

  // Declared before the sender that writes into it, so it is built first and destroyed last.
  std::vector<Sent> sent;
  SpheroSenders robot{[this](const std::string& p) { sent.push_back({p, platform::Milliseconds()}); }};
};

TEST_F(SpheroThreads, HeadingTurnsThenTakesTheNewHeadingAsZeroAndLeavesTheTailOn) {
  // An arbitrary speed that must survive, although the turn itself is sent as a roll with speed 0.
  Sphero::LastSpeed = 42;
  RunToEnd<OllieHeadingThread>(90, true);
  EXPECT_EQ(Packets(), (std::vector<std::string>{toHex(hex("FF FF 02 21 04 02 FF D7")),
                                                 toHex(hex("FF FF 02 30 00 05 00 00 5A 01 6D")),
                                                 toHex(hex("FF FF 02 01 00 03 00 00 F9"))}));
  const auto gaps = Gaps();
  ASSERT_EQ(gaps.size(), 2u);
  // The 5 ms taken off here and below allows for timer and clock rounding.
  EXPECT_GE(gaps[0], OllieHeadingThread::kTailMs - 5);
  EXPECT_GE(gaps[1], OllieHeadingThread::kTurnMs - 5);
  EXPECT_EQ(Sphero::LastSpeed, 42);  // the turn is no roll of the editor's
}

// Without the tail light the turn comes first, so two packets remain. Heading -90 goes out as 270
// = 0x010E.
TEST_F(SpheroThreads, HeadingWithoutTailAndOutOfRange) {
  RunToEnd<OllieHeadingThread>(-90, false);
  EXPECT_EQ(Packets(), (std::vector<std::string>{toHex(hex("FF FF 02 30 00 05 00 01 0E 01 B8")),
                                                 toHex(hex("FF FF 02 01 00 03 00 00 F9"))}));
}

TEST_F(SpheroThreads, ColourTestRunsTheLightsAndEndsDark) {
  RunToEnd<OllieRGBThread>();
  EXPECT_EQ(Packets(),
            (std::vector<std::string>{
                toHex(hex("FF FF 02 21 04 02 00 D6")), toHex(hex("FF FF 02 20 01 05 FF 00 00 FF D9")),
                toHex(hex("FF FF 02 20 01 05 00 FF 00 FF D9")), toHex(hex("FF FF 02 20 01 05 00 00 FF FF D9")),
                toHex(hex("FF FF 02 20 01 05 00 00 00 FF D8"))}));
  // Five packets give four gaps, and each must last a full step.
  for (int64_t gap : Gaps()) EXPECT_GE(gap, OllieRGBThread::kStepMs - 5);
}

TEST_F(SpheroThreads, OtherBoardsGetNothingAndTheBoardIsReadOnceAtTheStart) {
  App::useBoard = "SBrick";
  RunToEnd<OllieHeadingThread>(90, true);
  RunToEnd<OllieRGBThread>();
  EXPECT_TRUE(sent.empty());

  App::useBoard = "sphero";  // names ignore letter case
  // RunToEnd would wait for the end, but here the board has to change halfway, so the thread is
  // started by hand.
  auto t = std::make_shared<OllieRGBThread>();
  t->Run();
  // The first packet shows that the thread has already read the board's name. Changing it now must
  // not cut the run short, so all five packets still arrive.
  ASSERT_TRUE(sim::pumpUntil([&] { return !sent.empty(); }, 2s));
  App::useBoard = "SBrick";
  ASSERT_TRUE(sim::pumpUntil([&] { return !t->IsRunning(); }, 5s));
  EXPECT_EQ(sent.size(), 5u);
}

}  // namespace
