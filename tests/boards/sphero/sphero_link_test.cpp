// The Sphero on its serial port: opening, the packets each command writes,
// the pauses between them, timed blocks, the poll, and the link's end.
#include <QPushButton>
#include <gtest/gtest.h>

#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroSenders.h"
#include "boards/sphero/sphero_wire.h"
#include "sim/hex.h"
#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/event_loop.h"
#include "platform/serial_port.h"
#include "sim/program_rig.h"
#include "sim/sphero_sim.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace {

using namespace std::chrono_literals;
using spherotest::kRgbOff;
using spherotest::kRgbRed;
using spherotest::kStop;
using spherotest::kTailOff;
using spherotest::kTailOn;

// The poll reply of a linked robot with no job busy. Every line, the last included, ends in CR LF,
// so the comparisons are exact down to the line ends.
const std::string kLinkedPoll = "speed 100\r\n_success Sphero Connected\r\n";

// Joins the real program, driven through the rig, to a simulated robot at the far end of a serial
// line. Commands go in through the Scratch handler, and the bytes that reach the robot are what
// the tests judge.
class SpheroLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp and skips the test body, so no test runs against a robot
    // whose port was never made.
    ASSERT_TRUE(robot.ok());
    rig.Open();
  }

  // The ASSERT leaves just this helper: after a failed connect the test body still goes on, and
  // its later checks may fail as well.
  void Connect() {
    rig.Connect("Sphero", robot.slavePath());
    ASSERT_TRUE(ComLink::flgComPortLinkEstablished);
  }

  // The path as the bridge splits it: element 0 empty.
  std::string Command(std::vector<std::string> path) {
    path.insert(path.begin(), "");
    std::string reply;
    // The handler adds to the reply it is given, so starting from an empty string shows exactly
    // what this one command answered.
    Sphero::HandleScratch(reply, path);
    return reply;
  }

  // What the robot has read so far, once the line is quiet.
  std::string Packets() {
    // The pump lets bytes still under way arrive. The robot's record keeps growing, so a test that
    // wants one command's packets clears the robot first.
    sim::pumpFor(30ms);
    return toHex(robot.packetBytes());
  }

  // Members are destroyed in reverse order, so the robot goes first, while the rig still exists.
  sim::ProgramRig rig;
  sim::SpheroSim robot;
};

TEST_F(SpheroLink, ConnectOpensAt115200AndCountsTheOpenPortAsTheLink) {
  // A leftover entry, put in before connecting so that its removal can be seen. An entry is a
  // space followed by the job's number.
  App::sBusy = " 7";
  Connect();
  EXPECT_EQ(Utility::sp->Baud(), 115200);
  EXPECT_EQ(rig.StatusText(), "Link established with Sphero");
  EXPECT_EQ(rig.Lamp(), "Green");
  EXPECT_EQ(rig.LiveText(), "Connected");
  EXPECT_TRUE(winMain::instance().btnTest->isEnabled());
  EXPECT_EQ(App::sBusy, "");  // the last link's blocks are released
  EXPECT_EQ(Packets(), "");  // the robot is not asked

  // Connect again while open: nothing changes, not even the busy list.
  App::sBusy = " 8";
  // Calls the board's start directly, past the rig, while the port is open. A start that began
  // afresh would empty the busy list, as the first connect did.
  BoardModules::Find("Sphero")->ComPort_Start();
  EXPECT_EQ(App::sBusy, " 8");
  // The blank after "_busy" is the entry's own leading space.
  EXPECT_EQ(Command({"poll"}), "speed 100\r\n_busy 8\r\n_success Sphero Connected\r\n");
}

TEST_F(SpheroLink, PortThatDoesNotOpenIsReportedWithTheNameAsRemembered) {
  // The prefix points at a path that does not exist, so the open must fail. The dialog is expected
  // to show the name without this prefix.
  App::useMacPortNamePrefix = "/nonexistent/tty.";
  rig.Connect("Sphero", "Sphero-RGB");
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "Cannot open serial port Sphero-RGB (115200,N,8,1)");
  EXPECT_EQ(rig.StatusText(), "Unable to open serial port to Sphero");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_EQ(Command({"poll"}), "speed 100\r\n_problem Veltrix plugin not communicating with Sphero\r\n");
  // Commands without a port are dropped and answered at once.
  Command({"setColor", "red"});
  EXPECT_EQ(Packets(), "");
}

TEST_F(SpheroLink, EachCommandWritesItsPacketsThenPauses) {
  Connect();
  // Expected bytes are written out by hand. For the first roll the data is 64 00 5A 01: speed 0x64
  // = 100, then heading 0x005A = 90. The timeout arrives in seconds and leaves in milliseconds:
  // 2.5 becomes 2500 = 0x09C4. An empty want means that nothing may be written.
  const spherotest::CommandCase kCases[] = {
      {"roll", {"setHeadingAndSpeed", "90", "100"}, hex("FF FF 02 30 00 05 64 00 5A 01 09")},
      {"stop", {"stopMoving"}, kStop},
      {"colour word in any case", {"SETCOLOR", "Red"}, kRgbRed},
      {"colour word from the table", {"setColor", "brown"}, hex("FF FF 02 20 01 05 8B 45 13 FF F5")},
      {"unknown colour word", {"setColor", "teal"}, ""},
      {"RGB brought into range", {"setRgbColor", "300", "-5", "1000"}, hex("FF FF 02 20 01 05 FF 00 FF FF DA")},
      {"tail light on", {"setTailLightOnOrOff", "on"}, kTailOn},
      {"tail light off", {"setTailLightOnOrOff", "OFF"}, kTailOff},
      {"tail light neither", {"setTailLightOnOrOff", "blink"}, ""},
      {"motion timeout keeps fractions", {"setMotionTimeout", "2.5"}, hex("FF FF 02 34 05 03 09 C4 F4")},
      {"motion timeout 0", {"setMotionTimeout", "0"}, hex("FF FF 02 34 05 03 00 00 C1")},
      {"speed -1 stops, heading -90 is 270",
       {"setHeadingAndSpeed", "-90", "-1"},
       hex("FF FF 02 30 00 05 00 01 0E 01 B8")},
      {"missing elements read as empty", {"setHeadingAndSpeed"}, kStop},
      {"unknown command", {"fly", "1"}, ""},
      {"reset_all: stop, light off, tail off", {"reset_all"}, kStop + kRgbOff + kTailOff},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    robot.clear();
    EXPECT_EQ(Command(c.path), "");  // only the poll touches the reply
    EXPECT_EQ(Packets(), toHex(c.want));
  }
  EXPECT_EQ(robot.rejected(), 0);
  EXPECT_EQ(robot.outOfStep(), 0);
  EXPECT_GT(robot.answered(), 0);  // every packet asks for an answer, none is read
}

// The colour and switch words and the status text are translated; the command names and the poll's
// "speed" and "_success" stay English. Both packets are compared in one string because the robot
// is not cleared between the commands.
TEST_F(SpheroLink, FrenchMenuWordsAndPollLine) {
  Foreign::SetLanguage("French-Français");
  Connect();
  Command({"setColor", "rouge"});
  Command({"setTailLightOnOrOff", "marche"});
  EXPECT_EQ(Packets(), toHex(kRgbRed + kTailOn));
  EXPECT_EQ(Command({"poll"}), "speed 100\r\n_success Sphero connecté\r\n");
}

TEST_F(SpheroLink, PacketsLeaveElevenTicksApart) {
  Connect();
  Command({"reset_all"});
  // Counted with no pump after the command, so all three packets must have arrived by the time it
  // returns.
  ASSERT_EQ(robot.packets().size(), 3u);
  for (size_t i = 1; i < 3; ++i) EXPECT_GE(robot.packets()[i].atMs - robot.packets()[i - 1].atMs, 180);
}

TEST_F(SpheroLink, PollReportsTheLastSpeedAndTheBusyJobs) {
  Connect();
  EXPECT_EQ(Command({"poll"}), kLinkedPoll);
  Command({"setHeadingAndSpeed", "90", "50"});
  EXPECT_EQ(Command({"poll"}), "speed 50\r\n_success Sphero Connected\r\n");
  Command({"setHeadingAndSpeed", "0", "999"});
  EXPECT_EQ(Command({"poll"}), "speed 255\r\n_success Sphero Connected\r\n");  // what the robot was sent

  // The reply the bridge passes in keeps its own line.
  std::string reply = "_success Sphero is connected\r\n";
  // Called directly instead of through Command(), which would start from an empty reply and hide
  // whether the text passed in is kept.
  Sphero::HandleScratch(reply, {"", "poll"});
  EXPECT_EQ(reply, "_success Sphero is connected\r\nspeed 255\r\n_success Sphero Connected\r\n");
}

TEST_F(SpheroLink, TimedBlocksHoldTheirJobAndEndOnTime) {
  Connect();
  // The element after the command name is the job's number and the last one is the duration in
  // seconds. "first" is expected at once, "last" when the time is up. An unknown colour writes
  // nothing at the start, yet the block is held and still ends with the light going off.
  const struct {
    const char* why;
    std::vector<std::string> path;
    std::string first, last;
  } kCases[] = {
      {"roll for", {"setHeadingAndSpeedFor", "4", "90", "50", "1"}, hex("FF FF 02 30 00 05 32 00 5A 01 3B"), kStop},
      {"tail light for", {"setTailLightOnFor", "5", "1"}, kTailOn, kTailOff},
      {"colour for", {"setColorOnFor", "6", "red", "1"}, kRgbRed, kRgbOff},
      {"RGB for", {"setRgbColorOnFor", "7", "1", "2", "3", "1"}, hex("FF FF 02 20 01 05 01 02 03 FF D2"), kRgbOff},
      {"unknown colour still holds the block", {"setColorOnFor", "8", "teal", "1"}, "", kRgbOff},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    robot.clear();
    Command(c.path);
    EXPECT_EQ(Packets(), toHex(c.first));
    EXPECT_EQ(App::sBusy, " " + c.path[1]);
    // The clock starts after the command has returned and the 30 ms pump is over, so part of the
    // one second is already spent. That is why the lower bound is 700 ms and not 1000.
    const int64_t start = platform::Milliseconds();
    ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 3s));
    EXPECT_GE(platform::Milliseconds() - start, 700);
    // The robot was not cleared since the start, so the closing packet is expected behind the
    // opening one.
    EXPECT_EQ(Packets(), toHex(c.first + c.last));
  }
  // The roll's closing stop left the speed at 0, and the light blocks that ran after it did not
  // change it.
  EXPECT_EQ(Command({"poll"}), "speed 0\r\n_success Sphero Connected\r\n");
}

TEST_F(SpheroLink, DisconnectStopsTheRobotBeforeThePortCloses) {
  Connect();
  Command({"setHeadingAndSpeed", "90", "100"});
  // Drops the roll's packet, so what is left can only come from disconnecting. Nothing can be
  // written once the port is closed, so the stop's arrival also proves the order.
  robot.clear();
  rig.Disconnect();
  EXPECT_EQ(Packets(), toHex(kStop));
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_EQ(rig.StatusText(), "Communication with Sphero was disconnected");
  EXPECT_EQ(rig.LiveText(), "");
  EXPECT_TRUE(rig.ConnectShown());
}

TEST_F(SpheroLink, ClosingTheProgramStopsTheRobot) {
  Connect();
  robot.clear();
  rig.Close();
  EXPECT_EQ(Packets(), toHex(kStop));
  EXPECT_FALSE(ComLink::flgComPortOpen);
}

TEST_F(SpheroLink, HangUpIsReportedOnceAndConnectWorksAgain) {
  Connect();
  robot.hangUp();
  // No command is sent here: the program has to notice the loss by itself while events are pumped.
  ASSERT_TRUE(sim::pumpUntil([] { return !ComLink::flgComPortOpen; }, 2s));
  EXPECT_EQ(rig.StatusText(), "The Sphero is not communicating");
  EXPECT_EQ(rig.Lamp(), "Yellow");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(rig.LiveText(), "");
  EXPECT_EQ(Command({"poll"}), "speed 100\r\n_problem Veltrix plugin not communicating with Sphero\r\n");
  Command({"stopMoving"});  // a command after the loss is dropped, not a crash
  // Leaves time for a second report to turn up. The loss belongs in the status line, so no dialog
  // may have been shown.
  sim::pumpFor(200ms);
  EXPECT_TRUE(rig.dialogs.shown.empty());

  // A second robot on a new line stands in for the one that hung up. Its bytes are read from it
  // directly, because Packets() looks at the fixture's robot.
  sim::SpheroSim again;
  rig.Connect("Sphero", again.slavePath());
  EXPECT_EQ(rig.StatusText(), "Link established with Sphero");
  Command({"stopMoving"});
  sim::pumpFor(30ms);
  EXPECT_EQ(toHex(again.packetBytes()), toHex(kStop));
}

TEST_F(SpheroLink, TestWindowButtonsAndClosing) {
  Connect();
  const BoardModule* row = BoardModules::Find("Sphero");
  row->TestButton(1);
  row->TestButton(2);
  EXPECT_EQ(Packets(), toHex(kTailOn + kTailOff));
  robot.clear();
  row->TestButton(3);  // the heading thread, turning to 90
  // The button's packets come from a thread with waits between them, so the test pumps until the
  // expected number is there: tail light, turn, set heading to zero.
  ASSERT_TRUE(sim::pumpUntil([&] { return robot.packets().size() == 3; }, 3s));
  EXPECT_EQ(Packets(), toHex(kTailOn + hex("FF FF 02 30 00 05 00 00 5A 01 6D FF FF 02 01 00 03 00 00 F9")));
  robot.clear();
  row->TestButton(4);  // the colour test
  ASSERT_TRUE(sim::pumpUntil([&] { return robot.packets().size() == 5; }, 5s));
  EXPECT_EQ(robot.packets().back().command.raw, kRgbOff);
  robot.clear();
  // Closing sends tail off although the colour test had already begun with it.
  row->TestClose();
  EXPECT_EQ(Packets(), toHex(kTailOff));
}

TEST_F(SpheroLink, SetHeadingRunsTheHeadingThreadAndAnswersAtOnce) {
  Connect();
  // A value unlike the 100 that a poll reports at first, so a reset would show as well as the
  // turn's speed 0.
  Sphero::LastSpeed = 60;
  const int64_t start = platform::Milliseconds();
  Command({"setHeading", "300"});
  EXPECT_LT(platform::Milliseconds() - start, 100);
  ASSERT_TRUE(sim::pumpUntil([&] { return robot.packets().size() == 3; }, 3s));
  // The middle packet is the turn, between tail light and zeroing: speed 0, heading 300 = 0x012C.
  EXPECT_EQ(toHex(robot.packets()[1].command.raw), toHex(hex("FF FF 02 30 00 05 00 01 2C 01 9A")));
  EXPECT_EQ(Sphero::LastSpeed, 60);
}

}  // namespace
