// The editor drives a Sphero through the whole program: main window, local
// server, board module, serial port, and the test window's threads.
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "boards/sphero/sphero_wire.h"
#include "bridge/ComLink.h"
#include "e2e/block_stream.h"
#include "sim/hex.h"
#include "e2e/poll_loop.h"
#include "sim/editor_client.h"
#include "sim/program_rig.h"
#include "sim/sphero_sim.h"
#include "sim/test_app.h"
#include "ui/winMain.h"
#include "ui/winTest.h"

namespace {

using namespace std::chrono_literals;
using spherotest::kRgbOff;
using spherotest::kStop;
using spherotest::kTailOff;
using spherotest::kTailOn;

// The Sphero's port in tests, beside any copy of the program that runs here.
const int kSpheroPort = sim::ProgramRig::HttpPort("Sphero");

// Builds the exact answer expected, line by line, since the tests compare the whole body. The busy
// line stands between the speed and the closing status, and an empty busy leaves it out:
// Poll("100", "17") has "speed 100", then "_busy 17".
std::string Poll(const std::string& speed, const std::string& busy = "") {
  std::string out = "_success Sphero is connected\r\nspeed " + speed + "\r\n";
  if (!busy.empty()) out += "_busy " + busy + "\r\n";
  return out + "_success Sphero Connected\r\n";
}

// Brings up the whole chain before each test: robot, window, chosen board, then the command
// connection, which needs the board's server to be listening. The asserts stop a test at the first
// link that fails, so its body can rely on a connected Sphero.
class SpheroEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(robot.ok());
    rig.Open();
    rig.Connect("Sphero", robot.slavePath());
    ASSERT_TRUE(rig.ServesChosenBoard());
    ASSERT_EQ(rig.StatusText(), "Link established with Sphero");
    ASSERT_TRUE(commands.connect());
  }

  // Sends a command as the editor does; the packets it wrote, as hex.
  std::string Command(const std::string& path) {
    // Forgets earlier packets, so that the returned hex belongs to this command. Tests that look
    // at robot.packets() afterwards rely on this too.
    robot.clear();
    auto r = commands.get(path);
    EXPECT_TRUE(r) << path;
    if (r) {
      EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
      EXPECT_EQ(r->body, "");
    }
    // The HTTP answer and the serial bytes travel separately; a short pump lets the last bytes
    // reach the simulated robot.
    sim::pumpFor(20ms);
    return toHex(robot.packetBytes());
  }

  sim::ProgramRig rig;
  sim::SpheroSim robot;
  sim::EditorClient commands{kSpheroPort};
};

TEST_F(SpheroEndToEnd, CommandsBecomePacketsOnTheLine) {
  e2e::PollLoop poll(kSpheroPort);
  EXPECT_TRUE(poll.waitForAnswer(Poll("100"))) << e2e::Visible(poll.latest());

  // Speed 50 is 32 and heading 300 is 01 2C. The last byte is the inverted low byte of the sum
  // from 02 on: the sum here is 97, so 68.
  EXPECT_EQ(Command("/setHeadingAndSpeed/300/50"), toHex(hex("FF FF 02 30 00 05 32 01 2C 01 68")));
  EXPECT_TRUE(poll.waitForAnswer(Poll("50"))) << e2e::Visible(poll.latest());
  EXPECT_EQ(Command("/stopMoving"), toHex(kStop));
  EXPECT_EQ(Command("/setColor/Orange"), toHex(hex("FF FF 02 20 01 05 FF A5 00 FF 34")));
  EXPECT_EQ(Command("/setRgbColor/0/0/255"), toHex(hex("FF FF 02 20 01 05 00 00 FF FF D9")));
  // Two seconds go out as 2000 milliseconds, 07 D0.
  EXPECT_EQ(Command("/setMotionTimeout/2"), toHex(hex("FF FF 02 34 05 03 07 D0 EA")));
  // Values out of range are brought into it: heading -90 wraps to 270, 01 0E, and speed -1 becomes
  // 0.
  EXPECT_EQ(Command("/setHeadingAndSpeed/-90/-1"), toHex(hex("FF FF 02 30 00 05 00 01 0E 01 B8")));
  EXPECT_EQ(Command("/reset_all"), toHex(kStop + kRgbOff + kTailOff));
  ASSERT_EQ(robot.packets().size(), 3u);
  // The reset's three packets must be spaced out; the bound is on each gap between neighbours, not
  // on the total.
  for (size_t i = 1; i < 3; ++i) EXPECT_GE(robot.packets()[i].atMs - robot.packets()[i - 1].atMs, 180);
  EXPECT_TRUE(poll.waitForAnswer(Poll("0"))) << e2e::Visible(poll.latest());
  EXPECT_EQ(robot.rejected(), 0);
  // The poll is served while a command waits out its pauses.
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(SpheroEndToEnd, BackLightForATimeIsBusyUntilItEnds) {
  e2e::PollLoop poll(kSpheroPort);
  ASSERT_TRUE(poll.waitForAnswer(Poll("100"))) << e2e::Visible(poll.latest());
  const auto start = std::chrono::steady_clock::now();
  // The path carries the block's id, 17, and then the seconds, 1. The poll names that id as busy
  // until the light goes off.
  EXPECT_EQ(Command("/setTailLightOnFor/17/1"), toHex(kTailOn));
  EXPECT_TRUE(poll.waitForAnswer(Poll("100", "17"), 1000)) << e2e::Visible(poll.latest());
  EXPECT_TRUE(poll.waitForAnswer(Poll("100"), 3000)) << e2e::Visible(poll.latest());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 950ms);
  // No command was sent since, so the robot still holds both packets: on, then off when the time
  // ran out.
  EXPECT_EQ(toHex(robot.packetBytes()), toHex(kTailOn + kTailOff));
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(SpheroEndToEnd, RollForATimeStopsOnTime) {
  e2e::PollLoop poll(kSpheroPort);
  // Id 3, heading 90 (5A), speed 100 (64), for one second. Speed 100 is also what the poll shows
  // before any roll, so the busy line is what proves the block is running.
  EXPECT_EQ(Command("/setHeadingAndSpeedFor/3/90/100/1"), toHex(hex("FF FF 02 30 00 05 64 00 5A 01 09")));
  EXPECT_TRUE(poll.waitForAnswer(Poll("100", "3"), 1000)) << e2e::Visible(poll.latest());
  EXPECT_TRUE(poll.waitForAnswer(Poll("0"), 3000)) << e2e::Visible(poll.latest());
  ASSERT_EQ(robot.packets().size(), 2u);
  EXPECT_EQ(robot.packets()[1].command.raw, kStop);
  EXPECT_GE(robot.packets()[1].atMs - robot.packets()[0].atMs, 950);
}

TEST_F(SpheroEndToEnd, TestWindowTurnsAndTestsTheRobot) {
  robot.clear();
  // Set up before the click that opens the window, because that click does not return until the
  // window closes; the timers fire inside its event loop. The 3.5 seconds give both sequences time
  // to finish before Close is pressed.
  QTimer::singleShot(20, [] {
    winTest& t = winTest::instance();
    t.btn3->click();  // "Change Heading"
    t.btn4->click();  // "Test Colours"
    QTimer::singleShot(3500, [] { winTest::instance().btnClose->click(); });
  });
  winMain::instance().btnTest->click();  // modal until closed
  sim::pumpFor(50ms);
  // The two threads run side by side; each keeps its own order.
  std::vector<std::string> heading, colours;
  // Splits the mixed packets by sequence. Tail light on and off are told apart by their whole
  // bytes, on belonging to the heading and off to the colours.
  for (const auto& seen : robot.packets()) {
    const std::string& raw = seen.command.raw;
    if (seen.command.cid == 0x20 || raw == kTailOff) colours.push_back(toHex(raw));
    if (seen.command.cid == 0x30 || seen.command.cid == 0x01 || raw == kTailOn) heading.push_back(toHex(raw));
  }
  // Tail light on, a turn to 90 degrees at speed 0, then command 01 with heading 0.
  EXPECT_EQ(heading, (std::vector<std::string>{toHex(kTailOn), toHex(hex("FF FF 02 30 00 05 00 00 5A 01 6D")),
                                               toHex(hex("FF FF 02 01 00 03 00 00 F9"))}));
  ASSERT_EQ(colours.size(), 6u);  // tail off, four colours, and the window's closing
  EXPECT_EQ(colours[0], toHex(kTailOff));
  EXPECT_EQ(colours[4], toHex(kRgbOff));
  EXPECT_EQ(colours[5], toHex(kTailOff));
}

TEST_F(SpheroEndToEnd, AForeverLoopOfRollsIsAnsweredAndDisconnectStopsTheRobot) {
  e2e::PollLoop poll(kSpheroPort);
  ASSERT_TRUE(poll.waitForAnswer(Poll("100"))) << e2e::Visible(poll.latest());
  const std::string roll = hex("FF FF 02 30 00 05 96 00 5A 01 D7");
  e2e::BlockStream loop(kSpheroPort, "/setHeadingAndSpeed/90/150");
  sim::pumpFor(3s);

  // Every block is answered once its own pause is over, while the loop goes on.
  const int64_t now = e2e::NowMs();
  int settled = 0;
  for (const e2e::BlockStream::Block& b : loop.blocks()) {
    // Blocks due in the last 1.5 seconds may still be waiting for their answer, so they are not
    // judged.
    if (b.dueMs > now - 1500) continue;
    ++settled;
    ASSERT_GE(b.answeredMs, 0) << "a block due " << now - b.dueMs << " ms ago is not answered";
    EXPECT_LT(b.answeredMs - b.dueMs, 1500);
  }
  // Guards against a loop that judged nothing: 3 seconds at 33 ms make about 90 blocks, of which
  // roughly 45 are old enough.
  EXPECT_GE(settled, 30);
  ASSERT_FALSE(robot.packets().empty());
  EXPECT_EQ(robot.packets().back().command.raw, roll);

  // Disconnect while the loop runs: the port closes after the stop's own
  // pause, and the stop is the last the robot gets.
  const int64_t pressed = e2e::NowMs();
  rig.Disconnect();
  EXPECT_LT(e2e::NowMs() - pressed, 1000);
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(rig.StatusText(), "Communication with Sphero was disconnected");
  // The block loop is still sending here, as it ends with its destructor. Half a second gives a
  // late roll the chance to show up behind the stop.
  sim::pumpFor(500ms);
  ASSERT_FALSE(robot.packets().empty());
  EXPECT_EQ(robot.packets().back().command.raw, kStop);
  EXPECT_GE(robot.packets().back().atMs, pressed);
  EXPECT_EQ(robot.rejected(), 0);
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(SpheroEndToEnd, HangUpTurnsThePollToAProblem) {
  e2e::PollLoop poll(kSpheroPort);
  ASSERT_TRUE(poll.waitForAnswer(Poll("100"))) << e2e::Visible(poll.latest());
  robot.hangUp();
  // Both status lines turn to the problem, while the speed keeps its last value.
  EXPECT_TRUE(poll.waitForAnswer(
      "_problem Veltrix plugin not communicating with Sphero\r\nspeed 100\r\n_problem Veltrix plugin not "
      "communicating with Sphero\r\n"))
      << e2e::Visible(poll.latest());
  EXPECT_EQ(rig.StatusText(), "The Sphero is not communicating");
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_EQ(poll.failures(), 0);
}

}  // namespace
