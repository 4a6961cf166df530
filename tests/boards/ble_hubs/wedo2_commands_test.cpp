/*
 * Runs editor commands on the WeDo 2.0 hub's state and checks the frames that the next output
 * passes write, then the poll answer and the panel text. Commands and sensor notifications only
 * leave things pending; a pass sends them in a fixed order: motors, light, tone, supply set-up,
 * sensor set-ups. The recording link can run commands inside a write or drop the connection after
 * a given number of writes, which shows that nothing unsent is lost.
 */
#include <gtest/gtest.h>

#include "boards/ble_hubs/wedo2_answer.h"
#include "boards/ble_hubs/wedo2_frames.h"
#include "boards/ble_hubs/wedo2_outputs.h"
#include "pass_recorder.h"

namespace {

using WeDo2::Hub;

// Words stay untranslated, and the random source returns its upper bound, so "random" gives a
// colour known in advance.
const WeDo2::CommandEnv kEnv{[](const std::string& s) { return s; }, [](int32_t, int32_t high) { return high; }};

// Motors and light are pending after a reset, so a case that looks at later frames first runs one
// pass to get rid of these.
Hub AfterReset() {
  Hub b;
  b.Reset_All();
  return b;
}

// Gives a value for commands that start a timed block, and nothing for the others.
std::optional<BleMotors::TimedBlock> Apply(Hub& b, std::vector<std::string> path) {
  return WeDo2::ApplyCommand(b, path, kEnv);
}

// The hex of every write of one pass.
std::vector<std::string> Pass(Hub& b, PassRecorder& link) {
  // Keeps the frames of earlier passes out of the result. The link's panelUpdates is not cleared
  // and counts on over all passes.
  link.writes.clear();
  WeDo2::writeOutputs(b, link);
  return link.Hex();
}

TEST(WeDo2Commands, MotorFramesOfAAndB) {
  Hub b = AfterReset();
  PassRecorder link;
  Pass(b, link);  // the reset's frames

  // 150 is cut to 100, which is 64 in hex. B has not been switched on, and off is 7f.
  Apply(b, {"", "startMotorPower", "motor A", "150"});
  EXPECT_EQ(Pass(b, link), (std::vector<std::string>{"01 01 01 64", "02 01 01 7f"}));
  // Reverse is the negative value in one byte: -100 is 256 - 100 = 156, or 9c.
  Apply(b, {"", "setMotorDirection", "motor A", "reverse"});
  EXPECT_EQ(Pass(b, link)[0], "01 01 01 9c");
  // A negative power is sent as 0 with the motor on: 00, not the 7f of a motor that is off.
  Apply(b, {"", "startMotorPower", "motor B", "-20"});
  EXPECT_EQ(Pass(b, link)[1], "02 01 01 00");
  Apply(b, {"", "motorOff", "motor A"});
  EXPECT_EQ(Pass(b, link)[0], "01 01 01 7f");
  // C and D are kept but never sent: A and B go out with their values.
  Apply(b, {"", "motorOn", "motor C"});
  EXPECT_EQ(Pass(b, link), (std::vector<std::string>{"01 01 01 7f", "02 01 01 00"}));
  for (const auto& w : link.writes) {
    EXPECT_EQ(w.uuid, WeDo2::kOutputCommandUuid);
    EXPECT_TRUE(w.withResponse);
  }
}

TEST(WeDo2Commands, LightColours) {
  Hub b = AfterReset();
  EXPECT_EQ(b.LEDmode, 3);
  EXPECT_EQ(b.LEDstatus, "blue");
  Apply(b, {"", "setLight", "SKY BLUE"});
  EXPECT_EQ(b.LEDmode, 4);
  Apply(b, {"", "setLED", "red"});
  EXPECT_EQ(b.LEDmode, 9);
  EXPECT_EQ(b.LEDstatus, "red");
  Apply(b, {"", "setLight", "random"});
  EXPECT_EQ(b.LEDmode, 10);  // the highest the random source may give
  // The last colour is 10; an index beyond it falls back to the blue of a reset.
  b.setLed(11);
  EXPECT_EQ(b.LEDmode, 3);
  EXPECT_EQ(b.LEDstatus, "blue");

  PassRecorder link;
  Apply(b, {"", "setLight", "green"});
  // Without this the reset's two motor frames would come before the light frame.
  b.motorPending = false;
  EXPECT_EQ(Pass(b, link), std::vector<std::string>{"06 04 01 06"});
  EXPECT_EQ(link.panelUpdates, 1);
}

TEST(WeDo2Commands, TonesAndTheirBlocks) {
  Hub b = AfterReset();
  PassRecorder link;
  Pass(b, link);

  // A in octave 4 is 440 Hz, 0x01b8, and 0.5 s is 500 ms, 0x01f4. Both go out low byte first: b8
  // 01, f4 01.
  auto block = Apply(b, {"", "playSound", "7", "A", "4", "0.5"});
  ASSERT_TRUE(block);
  EXPECT_EQ(block->description, "sound");
  EXPECT_EQ(block->jobId, "7");
  EXPECT_EQ(Pass(b, link), std::vector<std::string>{"05 02 04 b8 01 f4 01"});
  EXPECT_EQ(link.panelUpdates, 1);  // a tone alone leaves the panel as it was

  block = Apply(b, {"", "playNote", "9", "60", "1"});
  ASSERT_TRUE(block);
  EXPECT_EQ(block->seconds, "1");
  EXPECT_EQ(block->jobId, "9");
  const std::string tone = Pass(b, link).at(0);
  // Middle C lies at about 261.6 Hz, so 261 (05 01) and 262 (06 01) are both accepted.
  EXPECT_TRUE(tone == "05 02 04 05 01 e8 03" || tone == "05 02 04 06 01 e8 03") << tone;

  // A tone beyond 65.535 s plays as long as the hub's field allows.
  Apply(b, {"", "playNote", "1", "69", "70"});
  EXPECT_EQ(Pass(b, link).at(0), "05 02 04 b8 01 ff ff");

  // Note 156 is 66,976 Hz: the hub's highest pitch, not 1,440 Hz wrapped.
  Apply(b, {"", "playNote", "1", "156", "1"});
  EXPECT_EQ(Pass(b, link).at(0), "05 02 04 ff ff e8 03");

  // A second tone before the pass replaces the first.
  Apply(b, {"", "playSound", "2", "A", "4", "1"});
  // Only the later tone is sent: 880 Hz is 0x0370, and 1 s is 1000 ms, 0x03e8.
  Apply(b, {"", "playSound", "3", "A", "5", "1"});
  EXPECT_EQ(Pass(b, link), std::vector<std::string>{"05 02 04 70 03 e8 03"});

  // The end of a tone's block switches no motor off.
  Apply(b, {"", "motorOn", "motor A"});
  // Clears motorPending, so the last check can tell whether the stop set it again.
  Pass(b, link);
  // "sound" names no motor, and for motor blocks such a word means all of them. It has to be told
  // apart, or the end of a tone would stop motor A.
  b.StopTimedBlock("sound");
  EXPECT_TRUE(b.motors[0].on);
  EXPECT_FALSE(b.motorPending);
}

// Missing arguments read as empty words, and the timed commands still return a block. An empty
// colour word gives 4, not the 3 of a reset.
TEST(WeDo2Commands, ShortPathsReadEmptyElements) {
  Hub b = AfterReset();
  EXPECT_TRUE(Apply(b, {"", "playSound"}));
  EXPECT_TRUE(Apply(b, {"", "motorOnFor"}));
  Apply(b, {"", "setLight"});
  EXPECT_EQ(b.LEDmode, 4);
  EXPECT_FALSE(Apply(b, {"", "nothing"}));
  EXPECT_FALSE(Apply(b, {}));
}

TEST(WeDo2Pass, CommandDuringAWriteIsSentByTheNextPass) {
  Hub b = AfterReset();
  PassRecorder link;
  // The first motor write waits; meanwhile the editor switches motor B on and
  // changes the light.
  link.duringWrite = [&] {
    Apply(b, {"", "motorOn", "motor B"});
    Apply(b, {"", "setLight", "red"});
  };
  Pass(b, link);
  // Both changes must still be pending, even the light's, whose frame comes after the motor frames
  // in the same pass. Clearing the flags at the end of the pass would lose them.
  EXPECT_TRUE(b.motorPending);
  EXPECT_TRUE(b.LEDPending);
  EXPECT_EQ(Pass(b, link), (std::vector<std::string>{"01 01 01 7f", "02 01 01 64", "06 04 01 09"}));
  EXPECT_FALSE(b.motorPending);
  EXPECT_FALSE(b.LEDPending);
}

TEST(WeDo2Pass, SetUpsQueuedDuringAPassAreNotLost) {
  Hub b = AfterReset();
  PassRecorder link;
  Pass(b, link);
  // Port 1 and type 0x22 from this notification come back in the set-up frame as 01 22.
  WeDo2::DecodeNotification(b.sensors, WeDo2::kAttachedDevicesHandle, hex("01 01 00 22 00 00 00 00 00 00 00 00"));
  link.duringWrite = [&] {
    WeDo2::DecodeNotification(b.sensors, WeDo2::kAttachedDevicesHandle, hex("02 01 00 23 00 00 00 00 00 00 00 00"));
  };
  // Each set-up is a format frame followed by a value request for the same port. The one for port
  // 2, queued during the first write, waits for the next pass.
  EXPECT_EQ(Pass(b, link), (std::vector<std::string>{"01 02 01 22 01 01 00 00 00 02 01", "00 01 01"}));
  EXPECT_FALSE(link.writes[0].withResponse);
  EXPECT_EQ(link.writes[0].uuid, WeDo2::kInputCommandUuid);
  EXPECT_EQ(Pass(b, link), (std::vector<std::string>{"01 02 02 23 00 01 00 00 00 02 01", "00 01 02"}));
  // With nothing pending, a pass writes nothing at all.
  EXPECT_TRUE(Pass(b, link).empty());
}

TEST(WeDo2Pass, SupplySetUp) {
  Hub b = AfterReset();
  PassRecorder link;
  Pass(b, link);
  b.sensors.voltPending = true;
  // The one flag stands for two ports, 3 and 4, so it takes four writes. 1e is 30.
  EXPECT_EQ(Pass(b, link), (std::vector<std::string>{"01 02 03 00 00 1e 00 00 00 02 01", "00 01 03",
                                                     "01 02 04 00 00 1e 00 00 00 02 01", "00 01 04"}));
  EXPECT_FALSE(b.sensors.voltPending);
}

// A full pass here makes ten writes: two for the motors, one for the light, one for the tone, four
// for the supply and two for the sensor set-up. A flag may be cleared only once its last frame is
// out: after six writes the supply is half done and stays pending, after eight it is done.
TEST(WeDo2Pass, WhatTheLostLinkKeptFromTheHubStaysPending) {
  const struct {
    const char* why;
    int writesBeforeLoss;
    bool motor, light, note, volt, setup;
  } kCases[] = {
      {"lost at the first motor frame", 1, true, true, true, true, true},
      {"lost after the motor frames", 2, false, true, true, true, true},
      {"lost after the light", 3, false, false, true, true, true},
      {"lost after the tone", 4, false, false, false, true, true},
      {"lost in the supply set-up", 6, false, false, false, true, true},
      {"lost after the supply set-up", 8, false, false, false, false, true},
      {"never lost", -1, false, false, false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Hub b = AfterReset();
    b.setNoteScratch(69, 100);
    b.sensors.voltPending = true;
    // Queues a set-up directly, without a notification, so that the last stage of the pass has
    // something to send.
    b.sensors.inputFormatPending[1] = WeDo2::InputFormat(1, 34, 1, 1);
    PassRecorder link;
    link.writesBeforeLoss = c.writesBeforeLoss;
    WeDo2::writeOutputs(b, link);
    EXPECT_EQ(b.motorPending, c.motor);
    EXPECT_EQ(b.LEDPending, c.light);
    EXPECT_EQ(b.notePending, c.note);
    EXPECT_EQ(b.sensors.voltPending, c.volt);
    EXPECT_EQ(!b.sensors.inputFormatPending.empty(), c.setup);
  }
}

TEST(WeDo2Answer, PollWhileNotConnected) {
  Hub b = AfterReset();
  // Voltage and current are still empty, and as values bring their own leading space, their lines
  // are the bare names. No busy ids means no busy line.
  EXPECT_EQ(WeDo2::PollAnswer(b.sensors, "", "_problem Veltrix plugin not communicating with WeDo 2.0"),
            "distance 0\n"
            "tilt 0\n"
            "sensorA 0\n"
            "sensorB 0\n"
            "button 0\n"
            "button1 false\n"
            "voltage1\n"
            "current1\n"
            "isTilted/any false\n"
            "isTilted/up false\n"
            "isTilted/down false\n"
            "isTilted/left false\n"
            "isTilted/right false\n"
            "_problem Veltrix plugin not communicating with WeDo 2.0\n");
}

TEST(WeDo2Answer, TiltAndBusyLines) {
  Hub b = AfterReset();
  // Tilt 3 is up. It also makes "any" true, while the other directions stay false.
  b.sensors.sValueTilt = " 3";
  const std::string answer = WeDo2::PollAnswer(b.sensors, " 7", "_success WeDo 2.0 Connected");
  EXPECT_NE(answer.find("isTilted/any true\nisTilted/up true\nisTilted/down false\n"), std::string::npos);
  EXPECT_NE(answer.find("isTilted/right false\n_busy 7\n_success WeDo 2.0 Connected\n"), std::string::npos);
}

TEST(WeDo2Answer, Panel) {
  Hub b = AfterReset();
  // What is attached decides what a row shows: off or the power for a motor, the measured value
  // for a tilt sensor.
  b.sensors.IDA = "motor";
  b.sensors.IDB = "tilt";
  EXPECT_EQ(WeDo2::PanelText(b),
            "A        \toff\tmotor\n"
            "B        \t0\ttilt\n"
            "button  \tfalse\n"
            "light      \tblue\n"
            "voltage  \tV\n"
            "current  \tmA\n"
            "\n");
  Apply(b, {"", "startMotorPower", "motor A", "55"});
  b.sensors.voltage1 = " 7.45";
  b.sensors.current1 = " 123";
  // The leading space that the poll answer needs is dropped here: " 7.45" becomes "7.45V".
  const std::string panel = WeDo2::PanelText(b);
  EXPECT_NE(panel.find("A        \t55\tmotor\n"), std::string::npos);
  EXPECT_NE(panel.find("voltage  \t7.45V\ncurrent  \t123mA\n"), std::string::npos);
}

}  // namespace
