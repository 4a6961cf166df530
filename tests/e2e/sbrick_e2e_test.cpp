// The editor drives an SBrick through the whole program: main window, local
// server, board module, BLE facade, the BLED112 dongle on a pty and the
// SBrick behind it.
#include <gtest/gtest.h>

#include "bridge/BoardModules.h"
#include "e2e/ble_board_test.h"
#include "e2e/poll_loop.h"
#include "sim/ble_chooser_answer.h"
#include "sim/ble_start_failure.h"
#include "sim/bled112_sim.h"
#include "sim/hex.h"
#include "sim/program_rig.h"
#include "sim/sbrick_peripheral.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

const int kSBrickPort = sim::ProgramRig::HttpPort("SBrick");
const std::string kConnected = "_success SBrick Connected\r\n";
const std::string kProblem = "_problem Veltrix plugin not communicating with SBrick\r\n";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class SBrickEndToEnd : public e2e::BleBoardTest<sim::SBrickPeripheral> {
 protected:
  SBrickEndToEnd() : BleBoardTest("SBrick") {}

  // Level and direction must be right at the same moment. The event loop is pumped for up to 2
  // seconds until they are.
  bool Channel(size_t index, int level, bool reverse) {
    return DeviceShows(
        [&] { return sbrick.channels[index].level == level && sbrick.channels[index].reverse == reverse; });
  }

  // Another name for the base class's device, which is constructed before this reference is bound
  // to it.
  sim::SBrickPeripheral& sbrick = device;
};

TEST_F(SBrickEndToEnd, ConnectsWithTheWatchdogSetAndTheChooserListingTheDevice) {
  EXPECT_EQ(chooser.rowsAnswered, std::vector<std::string>{sbrick.macText() + " - SBrick"});
  // The value counts tenths of a second, so 20 is a watchdog of 2 seconds. It must be set by the
  // time the connection is reported.
  EXPECT_EQ(sbrick.watchdogTenths, 20);
  EXPECT_EQ(rig.Lamp(), "Green");
  e2e::PollLoop poll(kSBrickPort);
  // The whole body has to match: with nothing busy, the answer is the status line alone, without
  // sensor lines.
  EXPECT_TRUE(poll.waitForAnswer(kConnected)) << e2e::Visible(poll.latest());

  // The first command brings the first pass: channels off, the LED green.
  Command("/motorOff/motor%20A");
  EXPECT_TRUE(DeviceShows([&] { return sbrick.quickDrives > 0 && sbrick.led == 0; }));
  EXPECT_TRUE(sbrick.unknownCommands.empty());
  EXPECT_EQ(poll.failures(), 0);

  auto policy = commands.get("/crossdomain.xml");
  ASSERT_TRUE(policy);
  EXPECT_NE(policy->body.find("to-ports=\"" + std::to_string(kSBrickPort) + "\""), std::string::npos);
}

TEST_F(SBrickEndToEnd, TestWindowButtons) {
  const BoardModule* board = BoardModules::Find("SBrick");
  // TestButton is checked before use because it can be empty. The calls below go straight to the
  // module, without the editor's connection.
  ASSERT_TRUE(board && board->TestButton);
  board->TestButton(1);  // LED flashing
  EXPECT_TRUE(DeviceShows([&] { return sbrick.led == 1; }));
  board->TestButton(3);  // all motors on
  EXPECT_TRUE(DeviceShows([&] {
    for (const auto& c : sbrick.channels)
      if (c.level != 127) return false;
    return true;
  }));
  // Button 4 must bring the first channel back to rest, and button 2 then returns the LED from
  // flashing to 0.
  board->TestButton(4);
  EXPECT_TRUE(Channel(0, 0, false));
  board->TestButton(2);
  EXPECT_TRUE(DeviceShows([&] { return sbrick.led == 0; }));
}

TEST_F(SBrickEndToEnd, MotorCommandsReachTheChannels) {
  // On a channel scale that ends at 127, power 50 must arrive as 64. The direction command after
  // it changes only the reverse flag and keeps that level.
  Command("/startMotorPower/motor%20A/50");
  EXPECT_TRUE(Channel(0, 64, false));
  Command("/setMotorDirection/motor%20A/that%20way");
  EXPECT_TRUE(Channel(0, 64, true));
  // No power was set for motor C, so switching it on must drive it at the full 127.
  Command("/motorOn/motor%20C");
  EXPECT_TRUE(Channel(2, 127, false));
  // A negative power drives at the slowest level, never at full speed.
  Command("/startMotorPower/motor%20D/-50");
  EXPECT_TRUE(Channel(3, 1, false));
  Command("/motorOff/all");
  EXPECT_TRUE(DeviceShows([&] {
    for (const auto& c : sbrick.channels)
      if (c.level != 0) return false;
    return true;
  }));
  Command("/reset_all");
  EXPECT_TRUE(Channel(0, 0, false));
}

TEST_F(SBrickEndToEnd, TimedBlockIsBusyUntilTheChannelStops) {
  e2e::PollLoop poll(kSBrickPort);
  Command("/motorOnFor/7/motor%20B/1");
  // The clock starts after the command was answered, when the block's second is already running.
  // The lower limit below is therefore 900 ms and not 1000.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(poll.waitForAnswer("_busy 7\r\n" + kConnected, 1000)) << e2e::Visible(poll.latest());
  EXPECT_TRUE(Channel(1, 127, false));
  // The exact text has no busy line, so this ends with the first answer after the block is over;
  // the channel is then checked for the stop itself.
  EXPECT_TRUE(poll.waitForAnswer(kConnected, 3000)) << e2e::Visible(poll.latest());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_TRUE(Channel(1, 0, false));
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(SBrickEndToEnd, LedAndPanelWhileTheWatchdogIsKeptFed) {
  Command("/setLED/flashing");
  EXPECT_TRUE(DeviceShows([&] { return sbrick.led == 1; }));
  Command("/startMotorPower/motor%20B/35");
  // The panel shows the editor's own figure, 35, while the channel checked further down holds the
  // level made from it, 45.
  EXPECT_TRUE(sim::pumpUntil(
      [&] { return rig.LiveText() == "Motor A\toff\nMotor B\t35\nMotor C\toff\nMotor D\toff\nLED     \tflashing\n"; },
      2s))
      << rig.LiveText();
  // Nothing more from the editor: the passes go on feeding the watchdog.
  sim::pumpFor(2500ms);
  // The quiet time above is 2.5 seconds, longer than the 2-second watchdog, so no trip means that
  // drive writes kept arriving. A longest gap below 1000 ms keeps them at least twice as frequent
  // as the watchdog demands.
  EXPECT_EQ(sbrick.watchdogTrips, 0);
  EXPECT_LT(sbrick.LongestDriveGapMs(), 1000);
  EXPECT_EQ(sbrick.channels[1].level, 45);
  Command("/setLED/green");
  EXPECT_TRUE(DeviceShows([&] { return sbrick.led == 0; }));
}

TEST_F(SBrickEndToEnd, LostLinkIsAProblemAndReportedOnce) {
  e2e::PollLoop poll(kSBrickPort);
  ASSERT_TRUE(poll.waitForAnswer(kConnected)) << e2e::Visible(poll.latest());
  dongle.DropLink();
  // Only the end of the answer is compared, which leaves open what stands before the status line.
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return EndsWith(a, kProblem); })) << e2e::Visible(poll.latest());
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "Communication with SBrick was disconnected \rCode: 520");
  EXPECT_EQ(rig.StatusText(), "Communication with SBrick was disconnected");
  EXPECT_TRUE(rig.ConnectShown());
  // Commands while the link is down change the state and write nothing.
  const int drives = sbrick.quickDrives;
  Command("/motorOn/motor%20A");
  // This leaves time for a pass to run, so an unchanged count shows that writes are held back and
  // not merely late. The dialog count must also stay at one.
  sim::pumpFor(400ms);
  EXPECT_EQ(sbrick.quickDrives, drives);
  EXPECT_EQ(rig.dialogs.count(), 1u);
}

TEST_F(SBrickEndToEnd, EventsOfAnotherConnectionLeaveTheLinkStanding) {
  e2e::PollLoop poll(kSBrickPort);
  ASSERT_TRUE(poll.waitForAnswer(kConnected)) << e2e::Visible(poll.latest());
  // The dongle tells of the loss of connection 1; the program holds 0.
  dongle.SendRaw(hex("80 03 03 04 01 08 02"));
  sim::pumpFor(300ms);
  EXPECT_EQ(rig.dialogs.count(), 0u);
  EXPECT_EQ(rig.StatusText(), "Connected with SBrick (" + sbrick.macText() + ")");
  // A fresh answer is needed here, since waitFor has already used up the one from before the
  // event. The motor command after it shows that writes still reach the device.
  EXPECT_TRUE(poll.waitForAnswer(kConnected)) << e2e::Visible(poll.latest());
  Command("/motorOn/motor%20A");
  EXPECT_TRUE(Channel(0, 127, false));
  // Its own connection still ends the link.
  dongle.DropLink();
  ASSERT_TRUE(sim::pumpUntil([&] { return rig.dialogs.count() == 1; }, 1s));
  EXPECT_EQ(rig.dialogs.last().message, "Communication with SBrick was disconnected \rCode: 520");
}

TEST(SBrickChooser, CancelSaysNoSBrickFound) {
  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  sim::SBrickPeripheral sbrick;
  dongle.Add(sbrick);
  rig.Open();
  // Returning no value leaves the chooser open, so Cancel comes only after a device was listed.
  // That makes this a refusal by the user and not an empty scan.
  sim::ChooserAnswer chooser([](const std::vector<std::string>& rows) -> std::optional<int> {
    if (rows.empty()) return std::nullopt;
    return sim::ChooserAnswer::kCancel;
  });
  rig.Connect("SBrick", dongle.slavePath());
  EXPECT_EQ(chooser.answers, 1);
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "No SBrick found");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(sbrick.quickDrives, 0);
  // rig is declared before the dongle and so is destroyed after it. Closing here ends the
  // program's work while the dongle still exists, as the fixture does in TearDown.
  rig.Close();
}

TEST(SBrickConnect, AWatchdogWriteThatFailsEndsTheStart) {
  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  sim::SBrickPeripheral sbrick;
  dongle.Add(sbrick);
  rig.Open();
  sim::ChooserAnswer chooser(sim::ChooserAnswer::FirstRow);
  using Fault = sim::Bled112Sim::WriteFault;
  // A refused write and an unanswered one must give the same text, while a device that disappears
  // during the write must be reported as a lost connection.
  const struct {
    const char* why;
    Fault fault;
    std::string text;
  } kCases[] = {
      {"refused", Fault::kRefused, "failed to set the watchdog"},
      {"not answered", Fault::kNotAnswered, "failed to set the watchdog"},
      {"the device gone", Fault::kDeviceGone, "Communication with SBrick was disconnected \rCode: 520"},
  };
  // The rounds share one rig and one dongle, so each failed start must leave the program able to
  // start again. The fault is set before Connect because the watchdog is written during the start.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    dongle.FaultWritesTo(sbrick.remoteControl, c.fault);
    rig.Connect("SBrick", dongle.slavePath());
    EXPECT_TRUE(sim::StartEndedWith(rig, dongle, "SBrick", c.text));
  }
  rig.Close();
}

}  // namespace
