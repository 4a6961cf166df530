// The editor drives an NXT brick through the whole program: main window,
// local server, board module, serial port.
#include <gtest/gtest.h>

#include "e2e/poll_loop.h"
#include "sim/editor_client.h"
#include "sim/nxt_brick_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

bool Has(const std::string& answer, const std::string& line) { return answer.find(line) != std::string::npos; }

// The board name differs from test to test, so connecting is left to Start instead of SetUp. Start
// has to come first in a test: until it runs, port is 0 and commands is null.
class NxtEndToEnd : public ::testing::Test {
 protected:
  void Start(const std::string& board) {
    ASSERT_TRUE(brick.ok());
    rig.Open();
    rig.Connect(board, brick.slavePath());
    ASSERT_TRUE(rig.ServesChosenBoard());
    ASSERT_EQ(rig.StatusText(), "Link established with " + board);
    port = sim::ProgramRig::HttpPort(board);
    commands = std::make_unique<sim::EditorClient>(port);
    ASSERT_TRUE(commands->connect());
  }
  void Command(const std::string& path) {
    auto r = commands->get(path, 7000);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r->body, "");
  }
  // Commands are answered before their effect is certain to have reached the brick, so its state
  // is checked by pumping the event loop until the condition holds, for at most 2 seconds.
  bool BrickShows(const std::function<bool()>& what) { return sim::pumpUntil(what, 2s); }

  sim::ProgramRig rig;
  sim::NxtBrickSim brick;
  int port = 0;
  std::unique_ptr<sim::EditorClient> commands;
};

TEST_F(NxtEndToEnd, MotorOnOffPowerAndDirection) {
  Start("NXT");
  e2e::PollLoop poll(port);
  Command("/motorOn/motor%20A");
  EXPECT_TRUE(BrickShows([&] { return brick.motor(0).running() && brick.motor(0).power == 100; }));
  Command("/startMotorPower/motor%20A/50");
  Command("/setMotorDirection/motor%20A/that%20way");
  // The sign carries the direction: power 50 turned "that way" must reach the brick as -50.
  // Waiting for it also makes sure that the motor has reversed before the count is taken.
  EXPECT_TRUE(BrickShows([&] { return brick.motor(0).power == -50; }));
  const int32_t turned = brick.tachoCount(0);
  rig.Pump(100);
  EXPECT_LT(brick.tachoCount(0), turned);  // running backwards
  Command("/motorOff/motor%20A");
  EXPECT_TRUE(BrickShows([&] { return !brick.motor(0).running(); }));
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "_success NXT Connected\r\n"); }));
  EXPECT_EQ(poll.failures(), 0);
  // An empty list means that the brick accepted everything this test made the program send.
  EXPECT_TRUE(brick.refused().empty());
}

TEST_F(NxtEndToEnd, TimedBlockAndDegreeMoveStayBusyUntilTheyEnd) {
  Start("NXT with MotorControl22");
  e2e::PollLoop poll(port);
  Command("/motorOnFor/12/motor%20B/1");
  // The exact line end keeps the match to a list holding just this id. Seeing it first matters,
  // since the wait for an answer without "_busy" could otherwise be met by one from before the
  // block began.
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "_busy 12\r\n"); }));
  EXPECT_TRUE(brick.motor(1).running());
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return !Has(a, "_busy"); }, 3000));
  // There is no wait here on purpose: when an answer drops the busy line, the motor must already
  // have stopped.
  EXPECT_FALSE(brick.motor(1).running());

  // At 2 ms per degree the 360 degrees take 720 ms, long enough for about 20 polls and well within
  // the 3000 ms limit.
  brick.moveMsPerDegree = 2;
  Command("/moveDegrees/13/motor%20A/this%20way/360");
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "_busy 13\r\n"); }));
  EXPECT_TRUE(brick.moveRunning(0));
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return !Has(a, "_busy"); }, 3000));
  EXPECT_FALSE(brick.moveRunning(0));
  EXPECT_EQ(poll.failures(), 0);
  EXPECT_TRUE(brick.refused().empty());
}

TEST_F(NxtEndToEnd, OnThePlainBoardADegreeMoveEndsAtOnce) {
  Start("NXT");
  e2e::PollLoop poll(port);
  Command("/moveDegrees/14/motor%20A/this%20way/360");
  Command("/playTone/440/500");
  // The brick refuses the move (no MotorControl22 runs): the block ends, and
  // what came after it goes out.
  EXPECT_TRUE(
      poll.waitFor([](const std::string& a) { return Has(a, "_success NXT Connected\r\n") && !Has(a, "_busy"); }, 1000))
      << e2e::Visible(poll.latest());
  // The tone was requested after the refused move, so its arrival shows that the refusal did not
  // hold up later commands.
  EXPECT_TRUE(BrickShows([&] { return brick.tones().back() == std::make_pair(440, 500); }));
  EXPECT_FALSE(brick.motor(0).running());
  // A refusal is required here, where the motor and MotorControl22 tests above demand that there
  // is none. It shows that the move was really sent to the brick.
  EXPECT_FALSE(brick.refused().empty());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(NxtEndToEnd, ToneAndASensorSetUpByName) {
  Start("NXT");
  e2e::PollLoop poll(port);
  Command("/playTone/440/500");
  EXPECT_TRUE(BrickShows([&] { return brick.tones().back() == std::make_pair(440, 500); }));
  // Index 2 belongs to sensor3, as the simulated brick counts from zero. The value is in place
  // before the sensor is set up.
  brick.scaled[2] = 1;
  Command("/setupSensor/sensor3/NXT%20Touch%20(9843)");
  // One answer must carry the value in both forms. The line break in front of the first text keeps
  // it from matching inside "sensor/sensor3 1".
  EXPECT_TRUE(poll.waitFor([](const std::string& a) {
    return Has(a, "\r\nsensor3 1\r\n") && Has(a, "sensor/sensor3 1");
  })) << e2e::Visible(poll.latest());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(NxtEndToEnd, I2CRead) {
  Start("NXT");
  // Index 1 goes with sensor2. The 42 given here must come back unchanged in the I2C_Value line.
  brick.attachUltrasonic(1, 42);
  e2e::PollLoop poll(port);
  Command("/setupSensor/sensor2/NXT%20Ultrasonic%20(9846)");
  Command("/readI2C/1/2/66");
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "I2C_Value 42\r\n"); }));
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(NxtEndToEnd, SilentBrickIsReportedLost) {
  Start("NXT");
  e2e::PollLoop poll(port);
  Command("/setupSensor/sensor1/NXT%20Touch%20(9843)");
  brick.setMode(sim::PtyDevice::Mode::Silent);
  // The first text ties the problem line to the sensor list that follows it, and the second ties
  // one to the I2C line before it, so both the opening and the closing status must report the
  // loss. The value of sensor1 is left open.
  EXPECT_TRUE(poll.waitFor(
      [](const std::string& a) {
        return Has(a, "_problem Veltrix plugin not communicating with NXT\r\nsensor1 ") &&
               Has(a, "I2C_Value 0\r\n_problem Veltrix plugin not communicating with NXT\r\n");
      },
      8000))
      << e2e::Visible(poll.latest());
  EXPECT_EQ(rig.StatusText(), "The NXT is not communicating");
  EXPECT_TRUE(rig.ConnectShown());
  // The editor was answered all along, the brick's silence notwithstanding.
  EXPECT_EQ(poll.failures(), 0);
}

}  // namespace
