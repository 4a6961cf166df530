// The EV3 module against the pretend brick, through the real main window:
// the link check, the queue that only the tick runs, degree moves and their
// busy entries, sensors, the lamp, and a brick that stops answering.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "boards/mindstorms/EV3.h"
#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "sim/ev3_brick_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;
using sim::pumpFor;
using sim::pumpUntil;

class Ev3Link : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(brick.ok());
    rig.Open();
  }
  void Connect() { rig.Connect("EV3", brick.slavePath()); }
  // The editor's request ("/motorOn/motor A"), split as the bridge hands it
  // to the board; a poll answer holds the board's lines only.
  std::string Request(const std::string& path) {
    std::vector<std::string> elements{""};
    for (char c : path) {
      if (c == '/')
        elements.emplace_back();
      else
        elements.back() += c;
    }
    std::string reply;
    BoardModules::Find("EV3")->HandleScratch(reply, elements);
    return reply;
  }
  void ConnectAndSettle() {
    Connect();
    ASSERT_TRUE(ComLink::flgComPortLinkEstablished) << rig.StatusText();
    // The first tick plays the link check's tone.
    ASSERT_TRUE(pumpUntil([&] { return !brick.tones.empty(); }, 2s));
  }
  // Waits for the next tick that reads the sensors.
  void NextSensorTick() {
    const int reads = brick.siReads[3];
    ASSERT_TRUE(pumpUntil([&] { return brick.siReads[3] > reads; }, 2s));
  }

  sim::ProgramRig rig;
  sim::Ev3BrickSim brick;
};

TEST_F(Ev3Link, LinkCheckReadsTheBatteryAndTheFirstTickPlaysItsTone) {
  Connect();
  EXPECT_EQ(rig.StatusText(), "Link established with EV3");
  EXPECT_EQ(brick.batteryReads, 1);
  EXPECT_TRUE(brick.tones.empty());  // queued, not sent from within the check
  ASSERT_TRUE(pumpUntil([&] { return !brick.tones.empty(); }, 2s));
  EXPECT_EQ(brick.tones[0].hz, 500);
  EXPECT_EQ(brick.tones[0].ms, 250);
  EXPECT_FALSE(rig.ConnectShown());
}

TEST_F(Ev3Link, NoVoltageOrNoNumberIsNoBrick) {
  for (float volts : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(volts);
    brick.battery = volts;
    Connect();
    EXPECT_EQ(rig.StatusText(), "Unable to connect to EV3");
    EXPECT_FALSE(ComLink::flgComPortOpen);
    EXPECT_TRUE(rig.ConnectShown());
  }
}

TEST_F(Ev3Link, SilentBrickFailsTheLinkCheckWithoutAMessage) {
  brick.setMode(sim::PtyDevice::Mode::Silent);
  Connect();
  EXPECT_EQ(rig.StatusText(), "Unable to connect to EV3");
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_EQ(rig.dialogs.count(), 0u);
}

TEST_F(Ev3Link, CommandsWaitForTheTickAndQueuedOnesDieWithTheNextConnect) {
  Request("/playTone/440/100");  // queued while closed
  Request("/moveDegrees/8/motor A/this way/90");
  EXPECT_EQ(App::sBusy, "");  // a move that the connect will drop keeps no block waiting
  ConnectAndSettle();
  EXPECT_EQ(brick.tones.size(), 1u);  // only the link check's tone

  Request("/motorOn/MOTOR a");
  EXPECT_FALSE(brick.motors[0].running);  // never from within the request
  ASSERT_TRUE(pumpUntil([&] { return brick.motors[0].running; }, 2s));
  EXPECT_EQ(brick.motors[0].power, 100);
  EXPECT_FALSE(brick.motors[1].running);
}

TEST_F(Ev3Link, MotorStateFollowsTheBlocks) {
  ConnectAndSettle();
  Request("/startMotorPower/motor B/150");  // power alone starts nothing
  Request("/setMotorDirection/motor B/backwards");
  NextSensorTick();
  NextSensorTick();
  EXPECT_FALSE(brick.motors[1].running);
  Request("/motorOn/motor B");
  ASSERT_TRUE(pumpUntil([&] { return brick.motors[1].running; }, 2s));
  EXPECT_EQ(brick.motors[1].power, -100);
  Request("/setMotorDirection/motor B/reverse");
  ASSERT_TRUE(pumpUntil([&] { return brick.motors[1].power == 100; }, 2s));
  Request("/reset_all");
  ASSERT_TRUE(pumpUntil([&] { return !brick.motors[1].running; }, 2s));
}

TEST_F(Ev3Link, ReverseAndOtherWayTurnTheMotorRound) {
  brick.stepMs = 50;
  ConnectAndSettle();
  Request("/motorOn/motor B");
  ASSERT_TRUE(pumpUntil([&] { return brick.motors[1].running && brick.motors[1].power == 100; }, 2s));
  const struct {
    const char* word;
    int power;
  } kTurns[] = {{"reverse", -100}, {"other way", 100}, {"REVERSE", -100}, {"this way", 100}};
  for (const auto& t : kTurns) {
    SCOPED_TRACE(t.word);
    Request(std::string("/setMotorDirection/motor B/") + t.word);
    EXPECT_TRUE(pumpUntil([&] { return brick.motors[1].power == t.power; }, 2s)) << brick.motors[1].power;
  }

  // In a degree move the words run one motor backwards, and the robot
  // straight back.
  const struct {
    const char* path;
    int motorBits;
  } kMoves[] = {{"/moveDegrees/21/motor A/reverse/90", 1},
                {"/moveDegrees/22/motor C/other way/90", 4},
                {"/moveRobotDegrees/23/reverse/90", 3}};
  for (const auto& m : kMoves) {
    SCOPED_TRACE(m.path);
    const size_t steps = brick.steps.size();
    Request(m.path);
    ASSERT_TRUE(pumpUntil([&] { return brick.steps.size() > steps && App::sBusy.empty(); }, 2s));
    EXPECT_EQ(brick.steps.back().motorBits, m.motorBits);
    EXPECT_EQ(brick.steps.back().power, -100);
  }
}

TEST_F(Ev3Link, DegreeMoveHoldsItsJobIdUntilTheMotorIsReady) {
  brick.stepMs = 600;
  ConnectAndSettle();
  Request("/moveDegrees/7/motor C/backwards/360");
  EXPECT_EQ(App::sBusy, " 7");  // listed from the request on, before the tick sends it
  ASSERT_TRUE(pumpUntil([&] { return !brick.steps.empty(); }, 2s));
  EXPECT_NE(Request("/poll").find("_busy 7\r\n"), std::string::npos);
  const auto& step = brick.steps[0];
  EXPECT_EQ(step.motorBits, 4);
  EXPECT_EQ(step.power, -100);  // one motor backwards runs backwards
  EXPECT_EQ(step.rampUp + step.constant + step.rampDown, 360);
  ASSERT_TRUE(pumpUntil([&] { return App::sBusy.empty(); }, 3s));
  EXPECT_GT(brick.busyPolls, 0);
  EXPECT_EQ(Request("/poll").find("_busy"), std::string::npos);
}

TEST_F(Ev3Link, SecondMoveInOneTickFreesTheFirstBlock) {
  brick.stepMs = 600;
  ConnectAndSettle();
  Request("/moveRobotDegrees/1/this way/90");
  Request("/moveDegrees/2/motor A/forwards/90");
  ASSERT_TRUE(pumpUntil([&] { return brick.steps.size() == 3; }, 2s));  // a turn is two steps
  EXPECT_EQ(App::sBusy, " 2");
  ASSERT_TRUE(pumpUntil([&] { return App::sBusy.empty(); }, 3s));
}

TEST_F(Ev3Link, SensorsAreReadNamedAndForgotten) {
  brick.siValue[1] = 12.4f;
  brick.deviceName[1] = "US-DIST-CM";
  ConnectAndSettle();
  Request("/setupSensor/sensor2/EV3 Ultrasonic -cm");
  const int names = brick.nameReads[1];  // the set-up forgot what the port found before
  NextSensorTick();
  NextSensorTick();
  EXPECT_NE(rig.LiveText().find("Sensor2 \t12\n   - US-DIST-CM\n"), std::string::npos) << rig.LiveText();
  EXPECT_NE(Request("/poll").find("sensor2 12\r\n"), std::string::npos);
  EXPECT_EQ(brick.nameReads[1], names + 1);  // fetched once

  brick.siValue[1] = std::numeric_limits<float>::infinity();
  NextSensorTick();
  NextSensorTick();
  EXPECT_NE(rig.LiveText().find("Sensor2 \t0\n   - NONE\n"), std::string::npos) << rig.LiveText();
  brick.siValue[1] = 3.0f;
  NextSensorTick();
  NextSensorTick();
  EXPECT_EQ(brick.nameReads[1], names + 2);  // back again: asked anew
}

TEST_F(Ev3Link, HtSensorKeepsItsSetUpThroughTransfersThatFail) {
  brick.i2cRegisters[0][0x42] = 0x5a;
  brick.i2cRegisters[0][0x43] = 0x01;
  brick.deviceName[0] = "HT-COMPASS";
  ConnectAndSettle();
  Request("/setupSensor/sensor1/HT Compass (MS1034)");
  NextSensorTick();
  NextSensorTick();
  EXPECT_NE(Request("/poll").find("sensor1 181\r\n"), std::string::npos);
  const auto compassKept = [] { return EV3::Sensor_ScratchName[0] == "HT Compass (MS1034)"; };

  // A loose plug: one transfer fails, and the sensor turns meanwhile. The
  // port keeps its sensor and its value, and the next tick reads the new one.
  NextSensorTick();  // what follows meets the port's next transfer
  brick.i2cFailuresToCome = 1;
  brick.i2cRegisters[0][0x42] = 0x10;
  bool lost = false;
  ASSERT_TRUE(pumpUntil(
      [&] {
        if (EV3::Sensor_Value[0] != 181 && EV3::Sensor_Value[0] != 33) lost = true;
        if (EV3::Sensor_EV3Name[0] != "HT-COMPASS") lost = true;
        return EV3::Sensor_Value[0] == 33;
      },
      2s));
  EXPECT_FALSE(lost);

  // Unplugged: every transfer fails. The last value stands about a second,
  // then the port reads as no sensor, and goes on asking with its set-up.
  brick.i2cFails = true;
  NextSensorTick();
  EXPECT_EQ(EV3::Sensor_Value[0], 33) << "a moment after the last reading";
  ASSERT_TRUE(pumpUntil([] { return EV3::Sensor_Value[0] == 0; }, 3s));
  EXPECT_EQ(EV3::Sensor_EV3Name[0], "NONE");
  EXPECT_TRUE(compassKept());
  EXPECT_NE(Request("/poll").find("sensor1 0\r\n"), std::string::npos);
  const int transfers = brick.i2cTransfers;
  NextSensorTick();
  EXPECT_GT(brick.i2cTransfers, transfers);

  // Plugged in again: its value and its name come back.
  brick.i2cFails = false;
  ASSERT_TRUE(pumpUntil([] { return EV3::Sensor_Value[0] == 33 && EV3::Sensor_EV3Name[0] == "HT-COMPASS"; }, 2s));

  // A transfer whose answer comes only after the wait gave up (5 s): the
  // value is older than a second by then and goes; the next one reads it.
  NextSensorTick();
  brick.lateOnceMs[0xC1] = 5500;
  brick.i2cRegisters[0][0x42] = 0x20;
  ASSERT_TRUE(pumpUntil([] { return EV3::Sensor_Value[0] == 0; }, 7s));
  EXPECT_TRUE(compassKept());
  ASSERT_TRUE(pumpUntil([] { return EV3::Sensor_Value[0] == 65; }, 3s));
  EXPECT_NE(rig.LiveText().find("Sensor1 \t65\n   - HT-COMPASS\n"), std::string::npos) << rig.LiveText();
}

TEST_F(Ev3Link, ANewSetUpStartsThePortAfresh) {
  brick.siValue[1] = 40.0f;
  brick.deviceName[1] = "US-DIST-CM";
  brick.i2cFails = true;  // no HT sensor is plugged in
  ConnectAndSettle();
  Request("/setupSensor/sensor2/EV3 Ultrasonic -cm");
  NextSensorTick();
  NextSensorTick();
  ASSERT_NE(Request("/poll").find("sensor2 40\r\n"), std::string::npos);
  // A script that sets the same sensor up again keeps its reading.
  Request("/setupSensor/sensor2/EV3 ultrasonic -CM");
  EXPECT_NE(Request("/poll").find("sensor2 40\r\n"), std::string::npos);

  // The port is set up for an HT compass while its read of the ultrasonic
  // sensor waits for the brick's answer: no value of the ultrasonic sensor
  // is the compass's.
  bool changed = false;
  brick.onFrame = [&](const std::string& frame) {
    const bool readsPort2 = frame.size() > 9 && static_cast<uint8_t>(frame[7]) == 0x9D && frame[9] == 1;
    if (changed || !readsPort2) return;
    changed = true;
    Request("/setupSensor/sensor2/HT Compass (MS1034)");
  };
  ASSERT_TRUE(pumpUntil([&] { return changed; }, 2s));
  const int transfers = brick.i2cTransfers;
  bool stale = false;
  pumpUntil(
      [&] {
        stale |= Request("/poll").find("sensor2 0\r\n") == std::string::npos;
        return false;
      },
      1500ms);
  EXPECT_FALSE(stale) << Request("/poll");
  EXPECT_NE(rig.LiveText().find("Sensor2 \t0\n   - NONE\n"), std::string::npos) << rig.LiveText();
  EXPECT_GT(brick.i2cTransfers, transfers) << "the port asks the compass";
}

TEST_F(Ev3Link, ALateAnswerIsNeverTakenForTheNextRequests) {
  brick.siValue = {11.0f, 22.0f, 33.0f, 44.0f};
  ConnectAndSettle();
  NextSensorTick();
  // From now on the brick is slow, and the next sensor read's answer comes
  // only after the program gave up on it, while it waits for the next one's.
  brick.replyDelayMs = 1000;
  brick.lateOnceMs[0x9D] = 5500;
  const size_t from = brick.frames.size();
  const auto reads = [&] { return brick.siReads[0] + brick.siReads[1] + brick.siReads[2] + brick.siReads[3]; };
  const int readsBefore = reads();
  bool mixed = false;
  ASSERT_TRUE(pumpUntil(
      [&] {
        for (size_t i = 0; i < 4; ++i)
          if (EV3::Sensor_Value[i] != 0 && EV3::Sensor_Value[i] != brick.siValue[i]) mixed = true;
        return brick.lateOnceMs.empty() && reads() >= readsBefore + 4;
      },
      15s));
  EXPECT_FALSE(mixed);
  EXPECT_TRUE(ComLink::flgComPortLinkEstablished);
  // Every request that wants a reply carries a counter of its own.
  std::set<std::string> counters;
  size_t asked = 0;
  for (size_t i = from; i < brick.frames.size(); ++i) {
    if (brick.frames[i].at(4) != 0x00) continue;
    ++asked;
    counters.insert(brick.frames[i].substr(2, 2));
  }
  EXPECT_GE(asked, 4u);
  EXPECT_EQ(counters.size(), asked);
}

TEST_F(Ev3Link, ValuesOutOfRangeGiveOneMessageAndSendNothing) {
  ConnectAndSettle();
  const size_t frames = brick.frames.size();
  Request("/playSoundFile/caf\xC3\xA9 \xC3\xA0 la cr\xC3\xA8me");
  Request("/moveDegrees/9/motor A/this way/200000");
  NextSensorTick();
  NextSensorTick();
  EXPECT_EQ(rig.dialogs.count(), 2u);
  EXPECT_TRUE(brick.soundFiles.empty());
  EXPECT_TRUE(brick.steps.empty());
  EXPECT_EQ(App::sBusy, "");  // nothing went out, so nothing waits
  EXPECT_GT(brick.frames.size(), frames);  // the sensors were still read
}

TEST_F(Ev3Link, LampScreenAndSoundFile) {
  ConnectAndSettle();
  Request("/ledColour/orange_flash");
  Request("/showRunScreen");
  Request("/playSoundFile/Hello\r\n");
  ASSERT_TRUE(pumpUntil([&] { return !brick.soundFiles.empty(); }, 2s));
  EXPECT_EQ(brick.soundFiles[0], "Hello");
  EXPECT_EQ(brick.ledPatterns, std::vector<int>{6});
  EXPECT_EQ(brick.runScreens, 1);
}

TEST_F(Ev3Link, TestWindowButtons) {
  brick.stepMs = 100;
  ConnectAndSettle();
  const BoardModule* board = BoardModules::Find("EV3");
  board->TestButton(2);  // motor A back 360 at full power
  ASSERT_TRUE(pumpUntil([&] { return !brick.steps.empty(); }, 2s));
  EXPECT_EQ(brick.steps[0].motorBits, 1);
  EXPECT_EQ(brick.steps[0].power, -100);
  EXPECT_EQ(brick.steps[0].rampUp + brick.steps[0].constant + brick.steps[0].rampDown, 360);
  ASSERT_TRUE(pumpUntil([&] { return App::sBusy.empty(); }, 2s));
  board->TestButton(3);
  board->TestButton(4);
  ASSERT_TRUE(pumpUntil([&] { return brick.tones.size() == 2; }, 2s));
  EXPECT_EQ(brick.ledPatterns, (std::vector<int>{6, 1}));
}

TEST_F(Ev3Link, KeepAliveOnTheTickAfterFiveHundred) {
  ConnectAndSettle();
  EV3::KeepAliveCounter = 499;
  NextSensorTick();
  EXPECT_EQ(brick.keepAlives, 0);
  NextSensorTick();
  ASSERT_TRUE(pumpUntil([&] { return brick.keepAlives == 1; }, 1s));
  EXPECT_EQ(EV3::KeepAliveCounter, 0);
}

TEST_F(Ev3Link, DisconnectSwitchesTheMotorsOffAndFreesTheMove) {
  brick.stepMs = 5000;
  ConnectAndSettle();
  Request("/motorOn/motor D");
  Request("/moveDegrees/4/motor A/this way/720");
  ASSERT_TRUE(pumpUntil([&] { return brick.motors[3].running && !brick.steps.empty(); }, 2s));
  Request("/moveDegrees/6/motor B/this way/90");  // waits behind the running move
  EXPECT_EQ(App::sBusy, " 4 6");
  rig.Disconnect();
  EXPECT_EQ(rig.StatusText(), "Communication with EV3 was disconnected");
  ASSERT_TRUE(pumpUntil([&] { return !brick.motors[3].running; }, 1s));
  EXPECT_FALSE(brick.Busy(1));
  EXPECT_EQ(App::sBusy, "");
}

TEST_F(Ev3Link, ClosingTheProgramSwitchesTheMotorsOff) {
  ConnectAndSettle();
  Request("/motorOn/robot");
  ASSERT_TRUE(pumpUntil([&] { return brick.motors[0].running && brick.motors[3].running; }, 2s));
  rig.Close();
  ASSERT_TRUE(pumpUntil([&] { return !brick.motors[0].running && !brick.motors[3].running; }, 1s));
}

TEST_F(Ev3Link, BrickThatHangsUpIsReportedAndItsMoveFreed) {
  brick.stepMs = 60000;
  ConnectAndSettle();
  Request("/moveDegrees/3/motor B/this way/720");
  ASSERT_TRUE(pumpUntil([&] { return App::sBusy == " 3"; }, 2s));
  brick.hangUp();
  ASSERT_TRUE(pumpUntil([&] { return !ComLink::flgComPortOpen; }, 2s));
  EXPECT_EQ(rig.StatusText(), "The EV3 is not communicating");
  EXPECT_EQ(App::sBusy, "");
  EXPECT_TRUE(rig.ConnectShown());
}

TEST_F(Ev3Link, SilentBrickIsReportedLostOnce) {
  brick.stepMs = 60000;
  ConnectAndSettle();
  Request("/moveDegrees/5/motor A/this way/720");
  ASSERT_TRUE(pumpUntil([&] { return App::sBusy == " 5"; }, 2s));
  brick.setMode(sim::PtyDevice::Mode::Silent);
  ASSERT_TRUE(pumpUntil([&] { return !ComLink::flgComPortLinkEstablished; }, 15s));
  EXPECT_EQ(rig.StatusText(), "The EV3 is not communicating");
  EXPECT_NE(Request("/poll").find("_problem "), std::string::npos);
  EXPECT_EQ(App::sBusy, "");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(rig.dialogs.count(), 0u);
}

}  // namespace
