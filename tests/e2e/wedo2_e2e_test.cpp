// The editor drives a WeDo 2.0 hub through the whole program: main window,
// local server, board module, BLE facade, the BLED112 dongle on a pty and the
// hub behind it.
#include <gtest/gtest.h>

#include "bridge/BoardModules.h"
#include "e2e/ble_board_test.h"
#include "e2e/poll_loop.h"
#include "sim/ble_chooser_answer.h"
#include "sim/ble_start_failure.h"
#include "sim/bled112_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"
#include "sim/wedo2_peripheral.h"

namespace {

using namespace std::chrono_literals;
using Hub = sim::WeDo2Peripheral;

const int kWeDo2Port = sim::ProgramRig::HttpPort("WeDo 2.0");
const std::string kConnected = "_success WeDo 2.0 Connected\n";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The five tilt lines for "any, up, down, left, right" given as 0/1.
std::string TiltLines(const char* flags) {
  // Each flag goes with the name at the same place, so "10100" makes any and down true and the
  // rest false. The string must have at least five characters.
  const char* names[] = {"any", "up", "down", "left", "right"};
  std::string out;
  for (int i = 0; i < 5; ++i) out += std::string("isTilted/") + names[i] + (flags[i] == '1' ? " true\n" : " false\n");
  return out;
}

class WeDo2EndToEnd : public e2e::BleBoardTest<Hub> {
 protected:
  // The constructor runs before the fixture's SetUp, so the motor and the level tilt sensor are in
  // place before the hub is connected.
  WeDo2EndToEnd() : BleBoardTest("WeDo 2.0") {
    hub.Attach(1, Hub::kMotor);
    hub.Attach(2, Hub::kTilt);
    hub.values[2] = 0;  // level
  }

  bool Motor(uint8_t port, int power) {
    // Waits for the power instead of reading it once, as a command reaches the hub only after
    // passing through the dongle. The count is asked first because indexing a missing port would
    // add an entry of 0.
    return DeviceShows([&] { return hub.motorPower.count(port) && hub.motorPower[port] == power; });
  }

  // Bound before the constructor's body runs, which is why the body can already use it.
  Hub& hub = device;
};

TEST_F(WeDo2EndToEnd, SetUpFollowsWhatTheHubAnnounces) {
  EXPECT_EQ(chooser.rowsAnswered, std::vector<std::string>{hub.macText() + " - WeDo 2.0"});
  EXPECT_EQ(statusWhileChoosing, "Press green button on top of WeDo 2.0...");
  for (uint16_t value : {hub.attachedDevices, hub.sensorValues, hub.button}) EXPECT_TRUE(hub.NotificationsOn(value));
  // The tilt sensor on port 2 and the supply inputs are set up and read.
  EXPECT_TRUE(DeviceShows([&] { return hub.inputFormats.size() == 3; }));
  // The wait above must come first, since indexing could add an entry and spoil the count. Three
  // formats are the tilt sensor and the supply inputs: the motor on port 1 gets none.
  EXPECT_EQ(hub.inputFormats[2].type, Hub::kTilt);
  EXPECT_EQ(hub.inputFormats[2].mode, 1);
  EXPECT_TRUE(hub.inputFormats[2].notify);
  EXPECT_EQ(hub.inputFormats[4].interval, 30u);
  EXPECT_TRUE(hub.unknownCommands.empty());

  e2e::PollLoop poll(kWeDo2Port);
  // With nothing moved or pressed each reading is 0 or false, but voltage and current already
  // carry the hub's values. A single missing reading makes the comparison fail.
  const std::string idle =
      "distance 0\ntilt 0\nsensorA 0\nsensorB 0\nbutton 0\nbutton1 false\nvoltage1 7.45\n"
      "current1 123\n" +
      TiltLines("00000") + kConnected;
  EXPECT_TRUE(poll.waitForAnswer(idle)) << e2e::Visible(poll.latest());
  EXPECT_TRUE(sim::pumpUntil(
      [&] {
        return rig.LiveText() ==
               "A        \toff\tmotor\nB        \t0\ttilt\nbutton  \tfalse\nlight      \tblue\n"
               "voltage  \t7.45V\ncurrent  \t123mA\n\n";
      },
      2s))
      << e2e::Visible(rig.LiveText());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(WeDo2EndToEnd, SensorsButtonAndTiltFlagsInThePoll) {
  e2e::PollLoop poll(kWeDo2Port);
  // The tilt input must be set up before its value changes, so that the change meets a sensor the
  // program already reads.
  ASSERT_TRUE(DeviceShows([&] { return hub.inputFormats.count(2); }));
  // The hub's raw 9 becomes tilt 1 with the flags any and down. sensorB shows the same number
  // because the sensor sits on port 2.
  hub.SetValue(2, 9);  // tipped down
  EXPECT_TRUE(poll.waitFor([](const std::string& a) {
    return Has(a, "tilt 1\n") && Has(a, "sensorB 1\n") && Has(a, TiltLines("10100"));
  })) << e2e::Visible(poll.latest());
  // Raw 7 becomes tilt 4, with any and left set and down cleared again.
  hub.SetValue(2, 7);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "tilt 4\n") && Has(a, TiltLines("10010")); }))
      << e2e::Visible(poll.latest());

  hub.PressButton(true);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "button 1\nbutton1 true\n"); }));
  hub.PressButton(false);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "button 0\nbutton1 false\n"); }));

  // A distance sensor plugged in while connected is set up and read.
  hub.Attach(1, Hub::kDistance);
  // The type is checked too, as the port must now be set up for the distance sensor that took the
  // motor's place.
  ASSERT_TRUE(DeviceShows([&] { return hub.inputFormats.count(1) && hub.inputFormats[1].type == Hub::kDistance; }));
  // Distances are reported times ten: 4.5 from the hub reads as 45, both as distance and as
  // sensorA.
  hub.SetValue(1, 4.5f);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "distance 45\n") && Has(a, "sensorA 45\n"); }))
      << e2e::Visible(poll.latest());
  // Unplugged, it reads as no value, not as its last reading.
  hub.Detach(1);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "distance 0\n") && Has(a, "sensorA 0\n"); }))
      << e2e::Visible(poll.latest());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(WeDo2EndToEnd, MotorsLightAndTones) {
  // Power above 100 is cut to 100. The direction command that follows carries no power, yet the
  // motor is driven again at once with the sign turned: -100.
  Command("/startMotorPower/motor%20A/150");
  EXPECT_TRUE(Motor(1, 100));
  Command("/setMotorDirection/motor%20A/reverse");
  EXPECT_TRUE(Motor(1, -100));
  // Port 2 holds the tilt sensor, but power is sent to it all the same.
  Command("/startMotorPower/motor%20B/40");
  EXPECT_TRUE(Motor(2, 40));
  // Off reaches the hub as 127, not as power 0.
  Command("/motorOff/motor%20A");
  EXPECT_TRUE(Motor(1, 127));

  Command("/setLight/red");
  EXPECT_TRUE(DeviceShows([&] { return !hub.lightColours.empty() && hub.lightColours.back() == 9; }));
  // setLED and setLight set the same light, and the %20 in the path is decoded to a space before
  // the colour is looked up.
  Command("/setLED/sky%20blue");
  EXPECT_TRUE(DeviceShows([&] { return hub.lightColours.back() == 4; }));
  EXPECT_TRUE(sim::pumpUntil([&] { return Has(rig.LiveText(), "light      \tsky blue\n"); }, 2s)) << rig.LiveText();

  // Note 69 is the A of 440 Hz. Its 70 seconds would be 70,000 ms, so the length is held at 65535
  // instead of wrapping round to a short tone.
  Command("/playNote/3/69/70");  // longer than the hub's 16-bit duration
  EXPECT_TRUE(DeviceShows([&] { return !hub.tones.empty(); }));
  EXPECT_EQ(hub.tones.back().hz, 440);
  EXPECT_EQ(hub.tones.back().ms, 65535);
  // The first tone is still the latest in the list, so the wait has to be for a longer list before
  // the new tone is read.
  const size_t tonesBefore = hub.tones.size();
  Command("/playNote/4/156/1");  // 66,976 Hz, above the hub's 16-bit pitch
  EXPECT_TRUE(DeviceShows([&] { return hub.tones.size() > tonesBefore; }));
  EXPECT_EQ(hub.tones.back().hz, 65535);
  EXPECT_EQ(hub.tones.back().ms, 1000);
  // Port 2 was still running at 40, so 127 there shows that the reset stopped it. The light goes
  // to colour 3.
  Command("/reset_all");
  EXPECT_TRUE(Motor(2, 127));
  EXPECT_TRUE(DeviceShows([&] { return hub.lightColours.back() == 3; }));
  EXPECT_TRUE(hub.unknownCommands.empty());

  const BoardModule* board = BoardModules::Find("WeDo 2.0");
  // The module and its test function are pointers, so both are checked before the buttons are
  // called without the window.
  ASSERT_TRUE(board && board->TestButton);
  board->TestButton(1);  // LED red
  EXPECT_TRUE(DeviceShows([&] { return hub.lightColours.back() == 9; }));
  board->TestButton(3);  // all motors on
  EXPECT_TRUE(Motor(1, 100));
  EXPECT_TRUE(Motor(2, 100));
  board->TestButton(4);
  EXPECT_TRUE(Motor(1, 127));
}

TEST_F(WeDo2EndToEnd, ToneAndTimedMotorKeepTheirJobsBusy) {
  e2e::PollLoop poll(kWeDo2Port);
  // Job 7 plays A in octave 4 for half a second: 440 Hz and 500 ms.
  Command("/playSound/7/A/4/0.5");
  EXPECT_TRUE(DeviceShows([&] { return !hub.tones.empty(); }));
  EXPECT_EQ(hub.tones.back().hz, 440);
  EXPECT_EQ(hub.tones.back().ms, 500);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "_busy 7\n" + kConnected); }, 1000))
      << e2e::Visible(poll.latest());

  Command("/motorOnFor/12/motor%20B/1");
  // The clock starts after the command has been answered, when part of the second may be gone,
  // hence 900 ms and not 1000.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Motor(2, 100));
  // Only the end of the busy line is compared, because job 7 may still be listed in front of job
  // 12.
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, " 12\n" + kConnected); }, 1000))
      << e2e::Visible(poll.latest());
  // No busy line at all means that the tone and the motor job have both ended.
  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return !Has(a, "_busy"); }, 3000)) << e2e::Visible(poll.latest());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_TRUE(Motor(2, 127));
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(WeDo2EndToEnd, LostLinkIsAProblemAndReportedOnce) {
  e2e::PollLoop poll(kWeDo2Port);
  ASSERT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, kConnected); }));
  dongle.DropLink();
  const std::string problem = "_problem Veltrix plugin not communicating with WeDo 2.0\n";
  EXPECT_TRUE(poll.waitFor([&](const std::string& a) { return Has(a, problem); })) << e2e::Visible(poll.latest());
  // The poll keeps asking while the link is down, yet the user sees one dialog. The status line
  // gives the same message without the code.
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "Communication with WeDo 2.0 was disconnected \rCode: 520");
  EXPECT_EQ(rig.StatusText(), "Communication with WeDo 2.0 was disconnected");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(rig.LiveText(), "");
}

TEST_F(WeDo2EndToEnd, ANewConnectionStartsFromNoReadings) {
  e2e::PollLoop poll(kWeDo2Port);
  // Both the tilt and the supply input must be set up, so that there are real readings which could
  // wrongly survive the reconnection.
  ASSERT_TRUE(DeviceShows([&] { return hub.inputFormats.count(2) && hub.inputFormats.count(4); }));
  hub.SetValue(2, 9);
  ASSERT_TRUE(poll.waitFor([](const std::string& a) { return Has(a, "tilt 1\n") && Has(a, "voltage1 7.45\n"); }))
      << e2e::Visible(poll.latest());
  rig.Disconnect();
  EXPECT_EQ(rig.dialogs.count(), 0u) << "a disconnect the user asked for is no news";

  // Meanwhile the tilt sensor is unplugged and the hub has no supply reading.
  hub.Detach(2);
  hub.values.erase(4);
  rig.Connect("WeDo 2.0", dongle.slavePath());
  // The second connection went through the chooser again, so it is a full new start.
  ASSERT_EQ(chooser.answers, 2);
  EXPECT_TRUE(poll.waitFor([](const std::string& a) {
    // The old tilt 1 and 7.45 must be gone. A missing voltage is an empty value, while the missing
    // tilt sensor reads 0.
    return Has(a, "tilt 0\n") && Has(a, "sensorB 0\n") && Has(a, "voltage1\n") && Has(a, kConnected);
  })) << e2e::Visible(poll.latest());
  EXPECT_TRUE(DeviceShows([&] { return Has(rig.LiveText(), "B        \t0\tnone\n"); })) << rig.LiveText();
}

TEST(WeDo2Connect, NotificationsTheHubRefusesEndTheStart) {
  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  Hub hub;
  dongle.Add(hub);
  // Set before connecting, as the refusal has to meet the start itself. The fixture isn't used
  // here because these tests need a start that fails.
  dongle.failProcedure = {{{4, 5}, sim::kAttWriteNotPermitted}};
  rig.Open();
  sim::ChooserAnswer chooser(sim::ChooserAnswer::FirstRow);
  rig.Connect("WeDo 2.0", dongle.slavePath());
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "failed to start device notifications");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(dongle.connected(), nullptr) << "no connection stays behind";
  // The start ended at the notifications, before any sensor was set up.
  EXPECT_TRUE(hub.inputFormats.empty());
  rig.Close();
}

TEST(WeDo2Connect, AHubLostDuringItsSetUpIsToldAsALostLink) {
  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  Hub hub;
  dongle.Add(hub);
  rig.Open();
  sim::ChooserAnswer chooser(sim::ChooserAnswer::FirstRow);
  // Each round loses the hub at a different one of the three notification writes. The same program
  // is used throughout, so every later round also shows that it can try again after a failed
  // start.
  for (uint16_t characteristic : {hub.attachedDevices, hub.sensorValues, hub.button}) {
    SCOPED_TRACE(characteristic);
    dongle.FaultWritesTo(hub.CccdOf(characteristic), sim::Bled112Sim::WriteFault::kDeviceGone);
    rig.Connect("WeDo 2.0", dongle.slavePath());
    EXPECT_TRUE(
        sim::StartEndedWith(rig, dongle, "WeDo 2.0", "Communication with WeDo 2.0 was disconnected \rCode: 520"));
  }
  rig.Close();
}

}  // namespace
