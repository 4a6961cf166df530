// The Ollie and the BB-8 through the real BLE link against the pretend
// dongle: the set-up writes, one pending packet per tick, the newest packet
// winning, the poll, timed blocks, the end of the link and robot recognition.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <utility>

#include "boards/sphero/OllieBB8.h"
#include "boards/sphero/robot_choice.h"
#include "boards/sphero/sphero_wire.h"
#include "sim/hex.h"
#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "platform/event_loop.h"
#include "sim/ble_sphero_peripherals.h"
#include "sim/ble_start_failure.h"
#include "sim/bled112_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace {

using namespace std::chrono_literals;
using sim::SpheroBlePeripheral;
using spherotest::kRgbOff;
using spherotest::kRgbRed;
using spherotest::kStop;
using spherotest::kTailOff;
using spherotest::kTailOn;

class SpheroBle : public ::testing::Test {
 protected:
  // Both robots are in range before the program opens, so a test can find both in the chooser.
  void SetUp() override {
    ASSERT_TRUE(dongle.ok());
    dongle.Add(ollie);
    dongle.Add(bb8);
    rig.Open();
  }

  // Connects the board to the robot the chooser is given, once both robots are listed.
  void Connect(const std::string& board, SpheroBlePeripheral& robot) {
    // The answer has to exist before Connect, which returns only after the chooser has been
    // answered. Waiting for two rows makes the recorded list complete whichever robot advertises
    // first.
    sim::ChooserAnswer answer(spherotest::RowOf(robot.macText(), 2));
    rig.Connect(board, dongle.slavePath());
    ASSERT_TRUE(ComLink::flgComPortLinkEstablished) << rig.StatusText();
    chooserRows = answer.rowsAnswered;
  }

  std::string Command(SpheroBleRobot& robot, std::vector<std::string> path) {
    // The board expects an empty first element before the command word, so the cases can leave it
    // out.
    path.insert(path.begin(), "");
    // The reply starts with text already in it, which shows that a command leaves it untouched
    // while the poll replaces it.
    std::string reply = "bridge line\r\n";
    robot.HandleScratch(reply, path);
    return reply;
  }

  // Waits until the robot has read n packets; their bytes as hex.
  std::string WaitForPackets(SpheroBlePeripheral& robot, size_t n) {
    // Running out of time is no failure here; the caller's comparison then shows which packets did
    // arrive.
    sim::pumpUntil([&] { return robot.log().packets().size() >= n; }, 2s);
    sim::pumpFor(150ms);  // and no more follow
    // The bytes are those of all packets since the log was last cleared, not just the newest.
    return toHex(robot.log().packetBytes());
  }

  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  sim::OlliePeripheral ollie;
  sim::BB8Peripheral bb8;
  std::vector<std::string> chooserRows;
};

TEST_F(SpheroBle, ConnectUnlocksTheRobotAndTheFirstPacketIsTheStop) {
  // A speed left from earlier use must not survive the connection: the check for 0 below would
  // pass on a fresh value without this.
  Sphero::LastSpeed = 70;
  Connect("Ollie", ollie);
  // Either board lists both kinds of robot.
  EXPECT_EQ(chooserRows, (std::vector<std::string>{"68:86:E7:00:00:01 - 2B-0001", "C4:11:22:33:44:55 - BB-4455"}));
  // The three set-up writes are indexed below. More may follow, since the first packet can already
  // be out.
  ASSERT_GE(ollie.writes().size(), 3u);
  EXPECT_EQ(ollie.writes()[0].handle, ollie.antiDos);
  EXPECT_EQ(ollie.writes()[0].data, "011i3");
  EXPECT_TRUE(ollie.writes()[0].withResponse);
  EXPECT_EQ(ollie.writes()[1].handle, ollie.txPower);
  EXPECT_EQ(toHex(ollie.writes()[1].data), "07");
  EXPECT_EQ(ollie.writes()[2].handle, ollie.wake);
  EXPECT_EQ(toHex(ollie.writes()[2].data), "01");
  // The order of the writes matters: the unlock comes first, then the transmit power, then the
  // wake.
  EXPECT_TRUE(ollie.unlocked());
  EXPECT_EQ(rig.StatusText(), "Connected with Ollie (68:86:E7:00:00:01)");
  EXPECT_EQ(rig.LiveText(), " Ollie connected");

  EXPECT_EQ(Sphero::LastSpeed, 0);  // the stop was queued before the scan
  EXPECT_EQ(Command(Ollie::Robot(), {"poll"}), "speed 0\r\n_success Ollie Connected\r\n");
  EXPECT_EQ(WaitForPackets(ollie, 1), toHex(kStop));
  // No write reached the robot while it was still locked, so the stop was held back until the
  // set-up was done.
  EXPECT_EQ(ollie.lockedWrites(), 0);
  EXPECT_EQ(ollie.log().rejected(), 0);
}

TEST_F(SpheroBle, CommandsQueueAndTheNewestPacketWins) {
  Connect("Ollie", ollie);
  // The stop sent on connecting is waited for and then cleared, or it would show up among the
  // packets expected below.
  WaitForPackets(ollie, 1);
  ollie.log().clear();
  // An empty wanted value marks a command that the next one replaces while it is still pending. In
  // the roll, 32 is speed 50 and 01 2C heading 300, high byte first; the last byte is the inverted
  // sum of those after FF FF. The timeout's 09 C4 is 2500 ms, and the colours -1, 256 and 128
  // become 00, FF and 80.
  const spherotest::CommandCase kCases[] = {
      {"roll", {"setHeadingAndSpeed", "300", "50"}, hex("FF FF 02 30 00 05 32 01 2C 01 68")},
      {"colour then tail light in one tick: only the tail light", {"setColor", "red"}, ""},
      {"", {"setTailLightOnOrOff", "on"}, kTailOn},
      {"motion timeout of 2.5 s", {"setMotionTimeout", "2.5"}, hex("FF FF 02 34 05 03 09 C4 F4")},
      {"RGB brought into range", {"setRgbColor", "-1", "256", "128"}, hex("FF FF 02 20 01 05 00 FF 80 FF 59")},
      {"reset_all only stops", {"reset_all"}, kStop},
  };
  // The log is not cleared between cases, so the wanted bytes and the packet count grow with each
  // case that sends something.
  std::string want;
  size_t packets = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const int64_t start = platform::Milliseconds();
    EXPECT_EQ(Command(Ollie::Robot(), c.path), "bridge line\r\n");
    // The command only leaves its packet for the next tick; waiting for the write here would hold
    // up the editor.
    EXPECT_LT(platform::Milliseconds() - start, 50);  // answered at once
    // Going on without waiting puts the next command into the same tick, before the colour can be
    // sent.
    if (c.want.empty()) continue;
    want += c.want;
    EXPECT_EQ(WaitForPackets(ollie, ++packets), toHex(want));
  }
}

TEST_F(SpheroBle, APacketQueuedDuringAWriteGoesAtTheNextTick) {
  Connect("Ollie", ollie);
  WaitForPackets(ollie, 1);
  ollie.log().clear();
  // The robot reads the roll while the program still waits for its write
  // to be confirmed; a colour queued then must not be lost.
  ollie.onPacket = [](const sim::SpheroCommand& c) {
    // Only the roll, command 0x30, triggers this. The colour packet calls the handler again but
    // has another number, so no endless chain starts.
    if (c.cid == 0x30) Ollie::Robot().Senders().SendRgb(255, 0, 0);
  };
  Command(Ollie::Robot(), {"setHeadingAndSpeed", "90", "100"});
  // Speed 100 is 64 and heading 90 is 00 5A; the colour follows as a packet of its own.
  EXPECT_EQ(WaitForPackets(ollie, 2), toHex(hex("FF FF 02 30 00 05 64 00 5A 01 09") + kRgbRed));
  ASSERT_EQ(ollie.log().packets().size(), 2u);
  // The short gap shows that the colour did not wait for some later command to push it out.
  EXPECT_LT(ollie.log().packets()[1].atMs - ollie.log().packets()[0].atMs, 400);
}

TEST_F(SpheroBle, TimedBlockHoldsItsJobAndEnds) {
  Connect("BB8", bb8);
  WaitForPackets(bb8, 1);
  bb8.log().clear();
  // The first argument is the job number, 12, and the second the time in seconds.
  Command(BB8::Robot(), {"setTailLightOnFor", "12", "1"});
  sim::pumpFor(20ms);  // the timed block's thread starts on the loop's next turn
  // The poll lists job 12 as busy while the block still runs.
  EXPECT_EQ(Command(BB8::Robot(), {"poll"}), "speed 0\r\n_busy 12\r\n_success BB8 Connected\r\n");
  EXPECT_EQ(WaitForPackets(bb8, 1), toHex(kTailOn));
  // The job leaves the busy list when the second is over, well within the limit of 3 s.
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 3s));
  // The off packet ends the block; both packets are compared because the log still holds the
  // first.
  EXPECT_EQ(WaitForPackets(bb8, 2), toHex(kTailOn + kTailOff));
}

TEST_F(SpheroBle, TestWindowThreadsServeTheRobot) {
  Connect("Ollie", ollie);
  WaitForPackets(ollie, 1);
  ollie.log().clear();
  BoardModules::Find("Ollie")->TestButton(3);  // turn to 90, tail light first
  // Only one packet can be pending, so all three arrive only if the test leaves each one time to
  // go out before it queues the next.
  EXPECT_EQ(WaitForPackets(ollie, 3),
            toHex(kTailOn + hex("FF FF 02 30 00 05 00 00 5A 01 6D") + hex("FF FF 02 01 00 03 00 00 F9")));
  ollie.log().clear();
  BoardModules::Find("Ollie")->TestButton(4);  // the colour test
  // Five packets in this order: tail light off, red, red with blue, green with blue, and colour
  // off.
  EXPECT_EQ(WaitForPackets(ollie, 5), toHex(kTailOff + kRgbRed + hex("FF FF 02 20 01 05 00 FF 00 FF D9") +
                                            hex("FF FF 02 20 01 05 00 00 FF FF D9") + kRgbOff));
}

TEST_F(SpheroBle, DisconnectStopsTheRobotBeforeTheLinkCloses) {
  Connect("Ollie", ollie);
  WaitForPackets(ollie, 1);
  // The robot is moving at speed 200 when the link is ended, so a missing stop would leave it
  // rolling.
  Command(Ollie::Robot(), {"setHeadingAndSpeed", "0", "200"});
  WaitForPackets(ollie, 2);
  ollie.log().clear();
  rig.Disconnect();
  // Nothing is pumped after Disconnect, so the stop had already reached the robot when the call
  // returned.
  EXPECT_EQ(toHex(ollie.log().packetBytes()), toHex(kStop));
  EXPECT_EQ(dongle.connected(), nullptr);
  EXPECT_EQ(rig.StatusText(), "Communication with Ollie was disconnected");
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_EQ(Command(Ollie::Robot(), {"poll"}), "speed 0\r\n_problem Veltrix plugin not communicating with Ollie\r\n");
  // The user asked for this end of the link, so no dialog reports it.
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(SpheroBle, EndingTheLinkDuringAWriteWaitsForItThenStopsTheRobot) {
  const std::function<void()> disconnect = [&] { rig.Disconnect(); };
  const std::function<void()> close = [&] { rig.Close(); };
  const std::function<void()> terminate = [] { ::raise(SIGTERM); };
  const struct {
    const char* why;
    std::function<void()> end;
    int answerAfterMs;  // the dongle's response to the roll's write
    int completeAfterMs;  // the write's completion, from the write on
    std::function<void()> again;  // a second end while the first waits, or none
    bool programEnds;
  } kCases[] = {
      {"Disconnect", disconnect, 0, 300, nullptr, false},
      {"closing the window", close, 0, 300, nullptr, true},
      // Both answers late, each within its own wait: the stop comes after
      // more than one wait's time.
      {"Disconnect, the write answered late and completed later", disconnect, 800, 1600, nullptr, false},
      // The button stays live while the stop waits, and the other ways of
      // ending come then too: the end under way still stops the robot, once.
      {"Disconnect, then Disconnect again", disconnect, 0, 800, disconnect, false},
      {"Disconnect, then the window's close", disconnect, 0, 800, close, true},
      {"Disconnect, then a termination signal", disconnect, 0, 800, terminate, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Each signal ends the handler's turn: the program's start arms it anew.
    if (!winMain::exists()) rig.Open();
    Connect("Ollie", ollie);
    WaitForPackets(ollie, 1);
    ollie.log().clear();
    // The robot confirms the roll's write late; the user ends the link meanwhile.
    dongle.completeWritesAfterMs = {{ollie.command, c.completeAfterMs}};
    if (c.answerAfterMs > 0) dongle.answerAfterMs = {{{4, 5}, c.answerAfterMs}};
    bool ended = false;
    ollie.onPacket = [&](const sim::SpheroCommand&) {
      if (std::exchange(ended, true)) return;
      QTimer::singleShot(50, c.end);
      if (c.again) QTimer::singleShot(300, c.again);
    };
    const size_t from = dongle.commands().size();
    Command(Ollie::Robot(), {"setHeadingAndSpeed", "0", "200"});
    ASSERT_TRUE(sim::pumpUntil([&] { return dongle.connected() == nullptr; }, 6s));
    sim::pumpFor(100ms);
    ASSERT_EQ(ollie.log().packets().size(), 2u);
    EXPECT_EQ(toHex(ollie.log().packetBytes()), toHex(hex("FF FF 02 30 00 05 C8 00 00 01 FF") + kStop));
    EXPECT_GE(ollie.log().packets()[1].atMs - ollie.log().packets()[0].atMs, c.completeAfterMs - 50)
        << "after the roll's completion";
    // The stop's write went out before the link's end, which came once.
    const auto& sent = dongle.commands();
    const auto stop = std::find_if(sent.begin() + from, sent.end(), [](const auto& x) {
      return x.Is(4, 5) && x.payload.find(kStop) != std::string::npos;
    });
    const auto end = std::find_if(sent.begin() + from, sent.end(), [](const auto& x) { return x.Is(3, 0); });
    EXPECT_LT(stop - sent.begin(), end - sent.begin());
    EXPECT_EQ(std::count_if(sent.begin() + from, sent.end(), [](const auto& x) { return x.Is(3, 0); }), 1);
    EXPECT_TRUE(rig.dialogs.shown.empty());
    // The window's close and the signal end the program once the end is done.
    EXPECT_EQ(winMain::exists(), !c.programEnds);
    ollie.onPacket = nullptr;
    dongle.completeWritesAfterMs.clear();
    dongle.answerAfterMs.clear();
  }
}

TEST_F(SpheroBle, ASetUpWriteThatFailsEndsTheStart) {
  const std::string kLost = "Communication with Ollie was disconnected \rCode: 520";
  using Fault = sim::Bled112Sim::WriteFault;
  // A robot that refuses or ignores a needed write gives a text naming the step. A robot that
  // disappears gives the same disconnect text at each of the three writes, including the transmit
  // power.
  const struct {
    const char* why;
    uint16_t attribute;
    Fault fault;
    std::string text;
  } kCases[] = {
      {"unlock refused", ollie.antiDos, Fault::kRefused, "failed to unlock the robot"},
      {"unlock not answered", ollie.antiDos, Fault::kNotAnswered, "failed to unlock the robot"},
      {"wake refused", ollie.wake, Fault::kRefused, "failed to wake the robot"},
      {"robot gone at the unlock", ollie.antiDos, Fault::kDeviceGone, kLost},
      {"robot gone at the transmit power", ollie.txPower, Fault::kDeviceGone, kLost},
      {"robot gone at the wake", ollie.wake, Fault::kDeviceGone, kLost},
  };
  // One answer serves all the cases, since each new start opens the chooser again and looks for
  // the same address.
  sim::ChooserAnswer answer(spherotest::RowOf(ollie.macText(), 2));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    dongle.FaultWritesTo(c.attribute, c.fault);
    rig.Connect("Ollie", dongle.slavePath());
    // Each failed start has to be cleaned up completely, as the next case connects through the
    // same port.
    EXPECT_TRUE(sim::StartEndedWith(rig, dongle, "Ollie", c.text));
  }
}

TEST_F(SpheroBle, TheTransmitPowerIsNotNeededToConnect) {
  // A robot whose radio has no transmit-power characteristic, and robots
  // that refuse the write or leave it unanswered: the power only sets the
  // radio's range.
  sim::SpheroBlePeripheral bare(SpheroBlePeripheral::Kind::Ollie, "68:86:E7:00:00:02", "2B-0002",
                                SpheroBlePeripheral::TxPower::kAbsent);
  // With this robot three are in range, which is why the chooser answer below waits for three
  // rows.
  dongle.Add(bare);
  using Fault = sim::Bled112Sim::WriteFault;
  const struct {
    const char* why;
    SpheroBlePeripheral& robot;
    std::optional<Fault> fault;
  } kCases[] = {
      {"no such characteristic", bare, std::nullopt},
      {"the write refused", ollie, Fault::kRefused},
      {"the write not answered", ollie, Fault::kNotAnswered},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The robot without the characteristic has no write that could fail, so its case sets no
    // fault.
    if (c.fault) dongle.FaultWritesTo(c.robot.txPower, *c.fault);
    // One robot is used in two cases, and the stop from its earlier connection must not be counted
    // again.
    c.robot.log().clear();
    sim::ChooserAnswer answer(spherotest::RowOf(c.robot.macText(), 3));
    rig.Connect("Ollie", dongle.slavePath());
    EXPECT_EQ(rig.StatusText(), "Connected with Ollie (" + c.robot.macText() + ")");
    EXPECT_TRUE(rig.dialogs.shown.empty());
    // The steps after the failed write were still carried out: the robot was woken and not merely
    // unlocked.
    EXPECT_TRUE(c.robot.unlocked() && c.robot.awake());
    EXPECT_EQ(WaitForPackets(c.robot, 1), toHex(kStop));
    // The link is closed so that the next case can connect to its own robot.
    rig.Disconnect();
  }
}

TEST_F(SpheroBle, ACommandSentDuringTheSetUpGoesOutOnceTheRobotIsReady) {
  // The unlock's answer comes late; the editor sends a roll while the start
  // waits for it.
  dongle.completeWritesAfterMs = {{ollie.antiDos, 300}};
  dongle.onCommand = [&](const sim::Bled112Sim::Command& c) {
    // Only the first attribute write, the unlock, sends the roll. It comes 20 ms later, well
    // inside the 300 ms the unlock takes to complete.
    if (c.Is(4, 5) && dongle.CountOf(4, 5) == 1)
      QTimer::singleShot(20, [&] { Command(Ollie::Robot(), {"setHeadingAndSpeed", "90", "100"}); });
  };
  Connect("Ollie", ollie);
  // The newest packet replaced the stop, and went out once the robot could take it.
  EXPECT_EQ(WaitForPackets(ollie, 1), toHex(hex("FF FF 02 30 00 05 64 00 5A 01 09")));
  // The roll waited for the unlock like any other packet, so the robot never received it while
  // locked.
  EXPECT_EQ(ollie.lockedWrites(), 0);
}

TEST_F(SpheroBle, ClosingTheProgramStopsTheRobot) {
  Connect("BB8", bb8);
  WaitForPackets(bb8, 1);
  bb8.log().clear();
  rig.Close();
  // Close does not return before the stop is on the robot, as after it no event loop might be left
  // to send it.
  EXPECT_EQ(toHex(bb8.log().packetBytes()), toHex(kStop));
  EXPECT_EQ(dongle.connected(), nullptr);
}

TEST_F(SpheroBle, RobotOutOfReachTurnsThePollToAProblem) {
  Connect("Ollie", ollie);
  dongle.DropLink();
  // The program learns of the lost link from the dongle's event, so the loop has to run before the
  // poll is checked.
  ASSERT_TRUE(sim::pumpUntil([] { return !ComLink::flgComPortLinkEstablished; }, 2s));
  EXPECT_EQ(Command(Ollie::Robot(), {"poll"}), "speed 0\r\n_problem Veltrix plugin not communicating with Ollie\r\n");
  ASSERT_EQ(rig.dialogs.count(), 1u);
  // Only the beginning of the message is compared; what follows it is left open.
  EXPECT_EQ(rig.dialogs.last().message.rfind("Communication with Ollie was disconnected", 0), 0u);
  // Commands still queue; nothing is written without a link.
  ollie.log().clear();
  // The speed is not touched by a colour, and the packet it queues must stay unsent.
  Command(Ollie::Robot(), {"setColor", "red"});
  sim::pumpFor(300ms);
  EXPECT_TRUE(ollie.log().packets().empty());
}

// The data is a row of fields, each with a length, a type and its bytes: 19 is the appearance, FF
// the maker's data and 09 the full name. Numbers go low byte first, so 34 12 is 0x1234 and the
// reversed bytes are another value. The fields are taken in order, so a name replaces the kind of
// robot only if it comes after the mark; before it, the kind is listed.
TEST(SpheroBleRecognition, AppearanceOrManufacturerDataMarksARobot) {
  const std::string ollieMark = hex("03 19 34 12");
  const std::string bb8Mark = hex("03 FF 33 30");
  const std::string name = hex("08 09") + "2B-1234";
  const struct {
    const char* why;
    std::string data;
    std::string listedAs;
  } kCases[] = {
      {"name after the appearance", ollieMark + name, "2B-1234"},
      {"name before the appearance", name + ollieMark, "Ollie"},
      {"appearance alone", ollieMark, "Ollie"},
      {"manufacturer data", bb8Mark, "BB8"},
      {"reversed appearance bytes", hex("03 19 12 34") + name, ""},
      {"a name alone", name, ""},
      {"manufacturer data of another maker", hex("03 FF 30 33"), ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    bgapi::ScanResponse r;
    r.data = c.data;
    // An empty result keeps the device out of the chooser.
    EXPECT_EQ(Ollie::Robot().Board().onDeviceAdded(r), c.listedAs);
    // Both boards give the same answer for the same data, which is why either one lists robots of
    // both kinds.
    EXPECT_EQ(BB8::Robot().Board().onDeviceAdded(r), c.listedAs);
  }
}

}  // namespace
