// The editor drives an EV3 through the whole program: main window, local
// server, board module, serial port, and the pretend brick behind it.
#include <gtest/gtest.h>

#include "e2e/poll_loop.h"
#include "sim/editor_client.h"
#include "sim/ev3_brick_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

const int kEv3Port = sim::ProgramRig::HttpPort("EV3");

// Builds the whole poll body in order: opening status, sensor lines, the busy line if there is
// one, closing status. busy brings its own leading space, so " 15" becomes "_busy 15\r\n"; an
// empty one leaves the line out.
std::string Answer(const std::string& sensors, const std::string& busy, bool linked) {
  std::string a = linked ? "_success EV3 is connected\r\n" : "_problem Veltrix plugin not communicating with EV3\r\n";
  a += sensors;
  if (!busy.empty()) a += "_busy" + busy + "\r\n";
  a += linked ? "_success EV3 Connected\r\n" : "_problem Veltrix plugin not communicating with EV3\r\n";
  return a;
}

const std::string kNoSensors = "sensor1 0\r\nsensor2 0\r\nsensor3 0\r\nsensor4 0\r\n";

class Ev3EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(brick.ok());
    rig.Open();
    rig.Connect("EV3", brick.slavePath());
    ASSERT_TRUE(rig.ServesChosenBoard());
    ASSERT_TRUE(commands.connect());
  }
  // When no answer comes, the ASSERT leaves only this helper: the failure is recorded and the
  // calling test goes on.
  void Command(const std::string& path) {
    auto r = commands.get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->body, "") << path;
  }
  // Sends a wait block's command and polls until its job id leaves the busy
  // list; false when an answer left it out while `running` still held. One
  // poll may have been answered before the command and arrive after it.
  bool ListedUntilEnd(e2e::PollLoop& poll, const std::string& path, const std::string& jobId,
                      const std::function<bool()>& running) {
    // The id has to close its line: " 12\r\n" is found in "_busy 12\r\n" but not in "_busy 12
    // 13\r\n", so this suits one running block at a time.
    const auto listed = [&](const std::string& a) {
      return a.find("_busy") != std::string::npos && a.find(" " + jobId + "\r\n") != std::string::npos;
    };
    // The condition never holds, so this spends the full 100 ms pumping and discards the answers
    // that arrive meanwhile.
    poll.waitFor([](const std::string&) { return false; }, 100);  // what came before the command
    Command(path);
    int before = 0;
    // One answer without the id is tolerated. A second one raises before to 2, which ends the wait
    // at once and makes the result false, so a command that never becomes busy fails without using
    // up the 2000 ms.
    if (!poll.waitFor([&](const std::string& a) { return listed(a) || ++before > 1; }, 2000) || before > 1)
      return false;
    bool early = false;
    const bool ended = poll.waitFor(
        [&](const std::string& a) {
          if (listed(a)) return false;
          // running() is asked at the moment the first answer without the id is examined, so it
          // tells whether the work outlasted its busy entry.
          early = running();
          return true;
        },
        5000);
    return ended && !early;
  }

  sim::ProgramRig rig;
  sim::Ev3BrickSim brick;
  sim::EditorClient commands{kEv3Port};
};

TEST_F(Ev3EndToEnd, PollCarriesTheSensorValues) {
  // The expected texts are the nearest whole numbers: 12.4 shows as 12, 2.5 as 3 and -3.7 as -4.
  brick.siValue = {0.0f, 12.4f, 2.5f, -3.7f};
  e2e::PollLoop poll(kEv3Port);
  EXPECT_TRUE(poll.waitForAnswer(Answer("sensor1 0\r\nsensor2 12\r\nsensor3 3\r\nsensor4 -4\r\n", "", true)))
      << e2e::Visible(poll.latest());
  Command("/setupSensor/sensor1/HT%20Compass%20(MS1034)");
  // 0x5a is 90, and the expected 181 is twice that plus the 1 in the next register, so both
  // registers must be read.
  brick.i2cRegisters[0][0x42] = 0x5a;
  brick.i2cRegisters[0][0x43] = 0x01;
  EXPECT_TRUE(poll.waitForAnswer(Answer("sensor1 181\r\nsensor2 12\r\nsensor3 3\r\nsensor4 -4\r\n", "", true)))
      << e2e::Visible(poll.latest());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(Ev3EndToEnd, MotorsToneAndSoundFile) {
  Command("/motorOn/motor%20A");
  Command("/startMotorPower/motor%20C/40");
  Command("/motorOn/motor%20C");
  Command("/playTone/440/200");
  Command("/playSoundFile/Hello");
  // The sound file was requested last; once it shows up, the effects of the earlier commands can
  // be checked without waits of their own.
  ASSERT_TRUE(sim::pumpUntil([&] { return !brick.soundFiles.empty(); }, 2s));
  EXPECT_TRUE(brick.motors[0].running);
  EXPECT_EQ(brick.motors[2].power, 40);
  EXPECT_TRUE(brick.motors[2].running);
  ASSERT_EQ(brick.tones.size(), 2u);  // the link check's, then the editor's
  EXPECT_EQ(brick.tones[1].hz, 440);
  EXPECT_EQ(brick.tones[1].ms, 200);
  EXPECT_EQ(brick.soundFiles[0], "Hello");
  Command("/reset_all");
  ASSERT_TRUE(sim::pumpUntil([&] { return !brick.motors[0].running && !brick.motors[2].running; }, 2s));
}

TEST_F(Ev3EndToEnd, DegreeMoveIsBusyUntilTheMotorIsReady) {
  // A move of 800 ms spans many polls at 33 ms, so the busy entry can be seen both coming and
  // going.
  brick.stepMs = 800;
  e2e::PollLoop poll(kEv3Port);
  ASSERT_TRUE(poll.waitForAnswer(Answer(kNoSensors, "", true)));
  // An empty steps list counts as still running, so the id may not vanish before the brick has
  // received the move. After that Busy(2) decides, with the same bit value that is checked for
  // motor B below.
  EXPECT_TRUE(ListedUntilEnd(poll, "/moveDegrees/12/motor%20B/this%20way/360", "12",
                             [&] { return brick.steps.empty() || brick.Busy(2); }));
  ASSERT_EQ(brick.steps.size(), 1u);
  EXPECT_EQ(brick.steps[0].motorBits, 2);
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(Ev3EndToEnd, TimedLampAndMotorBlocksEndThemselves) {
  e2e::PollLoop poll(kEv3Port);
  ASSERT_TRUE(poll.waitForAnswer(Answer(kNoSensors, "", true)));
  // The block's second runs from its request; what it switches off goes out
  // at the tick after.
  auto start = std::chrono::steady_clock::now();
  // start is captured by reference, so setting it again below reopens the window for the second
  // block. It is taken before the helper's 100 ms of draining and before the request, so a
  // one-second block ends clearly after 950 ms on this clock.
  const auto withinTheSecond = [&] { return std::chrono::steady_clock::now() - start < 950ms; };
  EXPECT_TRUE(ListedUntilEnd(poll, "/ledColourOnFor/13/green/1", "13", withinTheSecond));
  ASSERT_TRUE(sim::pumpUntil([&] { return brick.ledPatterns.size() == 2; }, 1s));
  EXPECT_EQ(brick.ledPatterns, (std::vector<int>{1, 0}));
  start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ListedUntilEnd(poll, "/motorOnFor/14/motor%20D/1", "14", withinTheSecond));
  ASSERT_TRUE(sim::pumpUntil([&] { return !brick.motors[3].running; }, 1s));
  EXPECT_EQ(brick.motors[3].starts, 1);
  EXPECT_TRUE(poll.waitForAnswer(Answer(kNoSensors, "", true)));
}

TEST_F(Ev3EndToEnd, SlowBrickStillAnswersEveryPollFast) {
  // If each poll waited for a 400 ms reply, 3 seconds would hold about 7 answers. At one poll
  // every 33 ms there is room for about 90, so more than 50 shows that polls are answered without
  // waiting for the brick.
  brick.replyDelayMs = 400;
  e2e::PollLoop poll(kEv3Port);
  sim::pumpFor(3s);
  EXPECT_GT(poll.answers(), 50);
  EXPECT_EQ(poll.failures(), 0);
  EXPECT_EQ(rig.StatusText(), "Link established with EV3");
}

TEST_F(Ev3EndToEnd, SilentBrickIsReportedLost) {
  // The move takes far longer than the 15 seconds allowed below, so the busy entry can disappear
  // only because the link is given up, not because the motor finished.
  brick.stepMs = 60000;
  e2e::PollLoop poll(kEv3Port);
  Command("/moveDegrees/15/motor%20A/this%20way/360");
  ASSERT_TRUE(poll.waitForAnswer(Answer(kNoSensors, " 15", true))) << e2e::Visible(poll.latest());
  brick.setMode(sim::PtyDevice::Mode::Silent);
  EXPECT_TRUE(poll.waitForAnswer(Answer(kNoSensors, "", false), 15000)) << e2e::Visible(poll.latest());
  EXPECT_EQ(rig.StatusText(), "The EV3 is not communicating");
  EXPECT_TRUE(rig.ConnectShown());
  // This loss is shown by the status line and the Connect button alone; no dialog may appear.
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_EQ(poll.failures(), 0);
}

}  // namespace
