/*
 * Checks the SBrick code from single frames up to whole output passes and the texts shown to the
 * user. Commands change a State, mark its motors or LED as pending and ask for a pass through
 * requestPass. The pass then turns the state into writes on a recording link, which can run a
 * command or drop the connection in the middle of it. The cases about such interruptions check
 * that a change not yet sent stays pending for a later pass.
 */
#include <gtest/gtest.h>

#include "boards/ble_hubs/sbrick_frames.h"
#include "boards/ble_hubs/sbrick_state.h"
#include "sim/hex.h"
#include "pass_recorder.h"

namespace {

using SBrick::State;

std::string Same(const std::string& s) { return s; }

// The LED is pending after this, so the first pass writes its frame too. requestPass stays unset,
// and resets and commands have to work without it.
State AfterReset() {
  State s;
  s.Reset_All();
  return s;
}

void Apply(State& s, std::vector<std::string> path) { SBrick::ApplyCommand(s, path, Same); }

// Bit 0 is the direction and the bits above it the level: power 75 is 0xBE forward and 0xBF in
// reverse. A channel switched on at power 0 gives 0x02, which keeps it apart from one that is off,
// 0x00.
TEST(SBrickFrames, ChannelByteCarriesLevelAndDirection) {
  const struct {
    bool on;
    int32_t power;
    int32_t forward, reverse;
  } kCases[] = {
      {false, 50, 0x00, 0x01},
      {true, 0, 0x02, 0x03},
      {true, 1, 0x04, 0x05},
      {true, 50, 0x80, 0x81},
      {true, 75, 0xBE, 0xBF},
      {true, 100, 0xFE, 0xFF},
      // Clamped: beyond 100 is full power, below 0 the slowest, never a wrap.
      {true, 101, 0xFE, 0xFF},
      {true, 1000, 0xFE, 0xFF},
      {true, -1, 0x02, 0x03},
      {true, -100, 0x02, 0x03},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.power) + (c.on ? " on" : " off"));
    EXPECT_EQ(SBrick::getMotorsGetSpeedByte(c.on, c.power, 1), c.forward);
    EXPECT_EQ(SBrick::getMotorsGetSpeedByte(c.on, c.power, -1), c.reverse);
  }
  // Any direction below 0 is reverse, 0 is forward.
  EXPECT_EQ(SBrick::getMotorsGetSpeedByte(true, 100, -7), 0xFF);
  EXPECT_EQ(SBrick::getMotorsGetSpeedByte(true, 100, 0), 0xFE);
}

TEST(SBrickFrames, QuickDriveOrderIsACBD) {
  State s = AfterReset();
  Apply(s, {"", "startMotorPower", "motor A", "50"});
  EXPECT_EQ(toHex(SBrick::QuickDriveBytes(s.motors)), "80 00 00 00");
  Apply(s, {"", "setMotorDirection", "motor A", "that way"});
  EXPECT_EQ(toHex(SBrick::QuickDriveBytes(s.motors)), "81 00 00 00");

  // C at full power fills the second byte. D is off but its direction still shows, as 01 in the
  // last byte.
  State t = AfterReset();
  Apply(t, {"", "startMotorPower", "motor C", "100"});
  Apply(t, {"", "setMotorDirection", "motor D", "that way"});
  EXPECT_EQ(toHex(SBrick::QuickDriveBytes(t.motors)), "00 fe 00 01");
}

// The watchdog value has one byte: 20 goes out as 14, and 0x1FF, which does not fit, as ff.
TEST(SBrickFrames, RemoteControlCommands) {
  EXPECT_EQ(toHex(SBrick::LedCommand(0)), "01 04 00 00");
  EXPECT_EQ(toHex(SBrick::LedCommand(1)), "01 04 00 01");
  EXPECT_EQ(toHex(SBrick::WatchdogCommand(20)), "0d 14");
  EXPECT_EQ(toHex(SBrick::WatchdogCommand(0x1FF)), "0d ff");
}

TEST(SBrickCommands, ResetAndLed) {
  State s;
  int passes = 0;
  s.requestPass = [&] { ++passes; };
  Apply(s, {"", "reset_all"});
  EXPECT_TRUE(s.motorPending);
  EXPECT_TRUE(s.LEDpending);
  // How many passes a reset asks for is left open, as long as there is one.
  EXPECT_GE(passes, 1);
  EXPECT_EQ(s.LEDmode, 0);
  for (const auto& c : s.motors) {
    EXPECT_FALSE(c.on);
    EXPECT_EQ(c.speed, 100);
    EXPECT_EQ(c.dir, 1);
  }

  Apply(s, {"", "setLED", "Flashing"});
  EXPECT_EQ(s.LEDmode, 1);
  EXPECT_EQ(s.LEDstatus, "flashing");
  // Only "flashing" gives mode 1. Another word, even "blinking", falls back to green, and the
  // status text follows the mode, not the word.
  for (const char* word : {"green", "blinking", ""}) {
    Apply(s, {"", "setLED", word});
    EXPECT_EQ(s.LEDmode, 0) << word;
    EXPECT_EQ(s.LEDstatus, "green");
  }
  Apply(s, {"", "setLED"});  // no word at all: green, no failure
  EXPECT_EQ(s.LEDmode, 0);
}

TEST(SBrickCommands, EveryMotorCommandRequestsAPass) {
  State s;
  int passes = 0;
  s.requestPass = [&] { ++passes; };
  // The direction word is unknown and changes nothing, yet the command still marks the motors and
  // asks for a pass.
  Apply(s, {"", "setMotorDirection", "motor A", "nowhere"});
  EXPECT_TRUE(s.motorPending);
  EXPECT_EQ(passes, 1);

  Apply(s, {"", "unknownCommand", "motor A"});
  EXPECT_EQ(passes, 1);
}

TEST(SBrickCommands, TimedBlockOnAllChannelsEndsOnAll) {
  State s = AfterReset();
  const auto block = SBrick::ApplyCommand(s, {"", "motorOnFor", "3", "all motors", "1"}, Same);
  ASSERT_TRUE(block);
  for (const auto& c : s.motors) EXPECT_TRUE(c.on);
  // Cleared by hand so that the last check proves the stop itself marks the motors for sending.
  s.motorPending = false;
  // The description is "all motors", which names no single channel, so the stop reaches all four.
  s.StopTimedBlock(block->description);
  for (const auto& c : s.motors) EXPECT_FALSE(c.on);
  EXPECT_TRUE(s.motorPending);
}

// The drive bytes go first and the LED frame second, both with response. The panel is refreshed
// only by the pass that had something pending.
TEST(SBrickPass, DriveBytesOnEveryPassLedOnlyWhenPending) {
  State s = AfterReset();
  PassRecorder link;
  SBrick::writeOutputs(s, link);
  ASSERT_EQ(link.writes.size(), 2u);
  EXPECT_EQ(link.writes[0].uuid, SBrick::kQuickDriveUuid);
  EXPECT_EQ(link.writes[0].hex, "00 00 00 00");
  EXPECT_EQ(link.writes[1].uuid, SBrick::kRemoteControlUuid);
  EXPECT_EQ(link.writes[1].hex, "01 04 00 00");
  EXPECT_TRUE(link.writes[0].withResponse && link.writes[1].withResponse);
  EXPECT_EQ(link.panelUpdates, 1);

  SBrick::writeOutputs(s, link);  // nothing pending: the drive bytes alone, no panel
  ASSERT_EQ(link.writes.size(), 3u);
  EXPECT_EQ(link.writes[2].uuid, SBrick::kQuickDriveUuid);
  EXPECT_EQ(link.panelUpdates, 1);
}

// The command arrives while the drive bytes are being written, too late for that frame. If the
// pass cleared motorPending after the write instead of before it, motor B would be forgotten.
TEST(SBrickPass, CommandDuringAWriteReachesTheNextPass) {
  State s = AfterReset();
  int passes = 0;
  s.requestPass = [&] { ++passes; };
  PassRecorder link;
  link.duringWrite = [&] { Apply(s, {"", "motorOn", "motor B"}); };
  SBrick::writeOutputs(s, link);
  EXPECT_TRUE(s.motorPending);
  EXPECT_EQ(passes, 1);
  SBrick::writeOutputs(s, link);
  // B is the third byte, and 100 forward is fe. The LED frame went out in the first pass, so the
  // drive bytes are the last write here.
  EXPECT_EQ(link.Hex().back(), "00 00 fe 00");
}

TEST(SBrickPass, LinkLostBeforeTheLedKeepsItPending) {
  State s = AfterReset();
  PassRecorder link;
  // The link drops with the drive write, so the LED frame is not tried and its flag has to survive
  // for a later pass.
  link.writesBeforeLoss = 1;
  SBrick::writeOutputs(s, link);
  EXPECT_EQ(link.writes.size(), 1u);
  EXPECT_TRUE(s.LEDpending);
  EXPECT_EQ(link.panelUpdates, 0);
}

TEST(SBrickAnswer, PollLinesEndInCrLf) {
  EXPECT_EQ(SBrick::PollAnswer("", "_problem x"), "_problem x\r\n");
  // The busy ids bring their own leading space, so " 4 9" follows "_busy" directly. With no ids
  // the line is left out.
  EXPECT_EQ(SBrick::PollAnswer(" 4 9", "_success SBrick Connected"), "_busy 4 9\r\n_success SBrick Connected\r\n");
}

// Setting a power also switches B on, so its row shows 35. The other channels hold 100 but are
// off, and show that instead.
TEST(SBrickAnswer, PanelShowsPowerOrOffAndTheLed) {
  State s = AfterReset();
  Apply(s, {"", "startMotorPower", "motor B", "35"});
  Apply(s, {"", "setLED", "flashing"});
  EXPECT_EQ(SBrick::PanelText(s),
            "Motor A\toff\n"
            "Motor B\t35\n"
            "Motor C\toff\n"
            "Motor D\toff\n"
            "LED     \tflashing\n");
}

}  // namespace
