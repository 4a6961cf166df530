// The NXT's serial link against a pretend brick: the link check, losing the
// brick, disconnecting, and one exchange at a time.
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_rig.h"
#include "boards/mindstorms/nxt_telegram.h"
#include "sim/hex.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;
using nxttest::NxtRig;

class NxtLink : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(r.brick.ok()); }

  // Connects the board, runs motors A and C and presses Disconnect; `meanwhile`
  // runs when the brick has taken the first telegram of the final motors-off
  // (the first that stops motor A, which goes first). Gives that telegram's
  // place in the brick's log, once whatever else was going to reach the brick
  // has had time to.
  std::optional<size_t> DisconnectWhileRunning(const char* board, const std::function<void()>& meanwhile) {
    r.Connect(board);
    if (!r.Linked()) return std::nullopt;
    r.Request({"", "motorOn", "motor A"});
    r.Request({"", "motorOn", "motor C"});
    if (!sim::pumpUntil([&] { return r.brick.motor(0).running() && r.brick.motor(2).running(); }, 2s))
      return std::nullopt;
    std::optional<size_t> first;
    r.brick.onTelegram = [&](const sim::NxtSeen&) {
      if (first || r.brick.motor(0).running()) return;
      first = r.brick.telegrams().size() - 1;
      meanwhile();
    };
    r.rig.Disconnect();
    sim::pumpFor(300ms);
    r.brick.onTelegram = nullptr;
    return first;
  }

  // Every motor off, on the brick and in the module; from the motors-off's
  // first telegram on the brick got its telegrams (as opcodes) and nothing
  // else; and the disconnect was reported.
  void ExpectStoppedLast(const char* board, size_t first, const std::string& motorsOff) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(r.brick.motor(i).running()) << "motor " << i;
      EXPECT_FALSE(NXT::Motor_On[static_cast<size_t>(i)]) << "motor " << i;
    }
    std::string opcodes;
    for (size_t i = first; i < r.brick.telegrams().size(); ++i)
      opcodes += static_cast<char>(r.brick.telegrams()[i].opcode);
    EXPECT_EQ(toHex(opcodes), motorsOff);
    EXPECT_EQ(r.rig.StatusText(), "Communication with " + std::string(board) + " was disconnected");
    EXPECT_FALSE(ComLink::flgComPortOpen);
  }

  NxtRig r;
};

// The final motors-off, one telegram per motor with the board's pauses between.
const struct {
  const char* board;
  std::string motorsOff;
} kBoards[] = {
    {"NXT", "04 04 04"},  // SETOUTPUTSTATE
    {"NXT with MotorControl22", "09 09 09"},  // MESSAGEWRITE of a run message
};

TEST_F(NxtLink, ToneAndKeepAliveEstablishTheLink) {
  r.Connect("NXT");
  ASSERT_TRUE(r.Linked());
  EXPECT_EQ(r.rig.StatusText(), "Link established with NXT");
  EXPECT_EQ(r.rig.Lamp(), "Green");
  // The first two telegrams are indexed below, so a shorter list has to end the test here.
  ASSERT_GE(r.brick.telegrams().size(), 2u);
  // Type 0x00 asks the brick for an answer, which the link check depends on; 0x80 would ask for
  // none.
  EXPECT_EQ(r.brick.telegrams()[0].type, 0x00);
  EXPECT_EQ(r.brick.telegrams()[0].opcode, nxt::kPlayTone);
  // Both numbers go low byte first: fa 00 is 250, so the tone is 250 Hz for 250 ms.
  EXPECT_EQ(toHex(r.brick.telegrams()[0].params), "fa 00 fa 00");
  EXPECT_EQ(r.brick.telegrams()[1].opcode, nxt::kKeepAlive);
  // The plain board leaves the brick's programs alone; only the MotorControl22 board needs one
  // started.
  EXPECT_EQ(r.brick.count(nxt::kStartProgram), 0);
  EXPECT_TRUE(r.rig.dialogs.shown.empty());
}

TEST_F(NxtLink, MotorControlBoardStartsItsProgramOrSaysItIsMissing) {
  r.Connect("NXT with MotorControl22");
  ASSERT_TRUE(r.Linked());
  EXPECT_TRUE(r.brick.programRunning());
  EXPECT_EQ(r.rig.StatusText(), "Link established with NXT with MotorControl22");
  r.rig.Disconnect();

  // The first link is closed by now, so this connection makes its own attempt to start the program
  // and meets the missing file.
  r.brick.hasMotorControl22 = false;
  r.Connect("NXT with MotorControl22");
  EXPECT_FALSE(r.Linked());
  ASSERT_EQ(r.rig.dialogs.count(), 1u);
  EXPECT_EQ(r.rig.dialogs.last().message, "File MotorControl22.rxe not found on NXT!");
  EXPECT_EQ(r.rig.StatusText(), "Unable to connect to NXT with MotorControl22");
  // A refused start has to give the port back, or the next attempt would find it still open.
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_TRUE(r.rig.ConnectShown());
}

TEST_F(NxtLink, OnlyTheBricksOwnAnswerCounts) {
  // Garbage of any length is no answer to the tone, nor is silence.
  for (auto mode : {sim::PtyDevice::Mode::Babble, sim::PtyDevice::Mode::Silent}) {
    // Each pass begins with the port closed by the failed pass before it, and the last connection
    // shows that such failures leave nothing behind that blocks a good one.
    r.brick.setMode(mode);
    r.Connect("NXT");
    EXPECT_FALSE(r.Linked());
    EXPECT_EQ(r.rig.StatusText(), "Unable to connect to NXT");
    EXPECT_FALSE(ComLink::flgComPortOpen);
  }
  r.brick.setMode(sim::PtyDevice::Mode::Answer);
  r.Connect("NXT");
  EXPECT_TRUE(r.Linked());
}

TEST_F(NxtLink, CommandsQueuedDuringTheCheckAreSentAfterIt) {
  r.brick.replyDelayMs = 150;
  // The timer fires at 50 ms while the tone's answer takes 150 ms, so the request arrives in the
  // middle of the link check.
  QTimer::singleShot(50, [&] { r.Request({"", "playTone", "440", "500"}); });
  r.Connect("NXT");
  ASSERT_TRUE(r.Linked());
  // At this point the last tone may only be the link check's own; 440 Hz here would mean the
  // command had cut into the check.
  EXPECT_TRUE(r.brick.tones().empty() || r.brick.tones().back() != std::make_pair(440, 500));
  // Two tones are the link check's and the queued one.
  ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.tones().size() == 2; }, 2s));
  EXPECT_EQ(r.brick.tones().back(), std::make_pair(440, 500));
}

TEST_F(NxtLink, DisconnectSwitchesTheMotorsOffFirst) {
  // Both boards are tried because one switches motors by direct commands and the other by messages
  // to the program on the brick.
  for (const char* board : {"NXT", "NXT with MotorControl22"}) {
    SCOPED_TRACE(board);
    r.Connect(board);
    ASSERT_TRUE(r.Linked());
    r.Request({"", "motorOn", "motor B"});
    ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.motor(1).running(); }, 2s));
    r.rig.Disconnect();
    // Nothing is pumped between Disconnect and this check, so the brick must have taken the
    // motor's off command before Disconnect returned.
    EXPECT_FALSE(r.brick.motor(1).running());
    EXPECT_EQ(r.rig.StatusText(), "Communication with " + std::string(board) + " was disconnected");
    EXPECT_FALSE(ComLink::flgComPortOpen);
  }
}

TEST_F(NxtLink, AMotorSwitchedOnDuringTheFinalMotorsOffIsWrittenOff) {
  for (const auto& c : kBoards) {
    SCOPED_TRACE(c.board);
    // The forever loop's next "motor C on" reaches the board before the
    // motors-off has come to motor C.
    const auto first = DisconnectWhileRunning(c.board, [&] { r.Request({"", "motorOn", "motor C"}); });
    ASSERT_TRUE(first);
    ExpectStoppedLast(c.board, *first, c.motorsOff);
  }
}

TEST_F(NxtLink, AnExchangeThatWaitedForTheLinkFindsThePortClosed) {
  for (const auto& c : kBoards) {
    SCOPED_TRACE(c.board);
    // A block's own exchange that starts during the motors-off waits for the
    // link, and gets it only once the motors-off is done.
    const auto first = DisconnectWhileRunning(c.board, [&] {
      QTimer::singleShot(0, [&] { r.Request({"", "setupSensor", "sensor1", "NXT Touch (9843)"}); });
    });
    ASSERT_TRUE(first);
    ExpectStoppedLast(c.board, *first, c.motorsOff);
  }
}

TEST_F(NxtLink, SilentBrickIsReportedLostAndConnectRecovers) {
  r.Connect("NXT");
  ASSERT_TRUE(r.Linked());
  r.Request({"", "setupSensor", "sensor1", "NXT Touch (9843)"});
  r.brick.scaled[0] = 1;
  // A reading that arrives proves the ticks were working before the brick falls silent.
  ASSERT_TRUE(sim::pumpUntil([] { return NXT::Sensor_Value[0] == 1; }, 2s));
  r.brick.setMode(sim::PtyDevice::Mode::Silent);
  // No request is made while waiting: the program has to notice the missing answers by itself.
  ASSERT_TRUE(sim::pumpUntil([&] { return r.rig.StatusText() == "The NXT is not communicating"; }, 7s));
  EXPECT_FALSE(r.Linked());
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_EQ(r.rig.Lamp(), "Yellow");
  EXPECT_TRUE(r.rig.ConnectShown());
  // Once the link is lost the poll still answers, but with a problem line for the editor.
  EXPECT_NE(r.Request({"", "poll"}).find("_problem Veltrix plugin not communicating with NXT\r\n"), std::string::npos);

  r.brick.setMode(sim::PtyDevice::Mode::Answer);
  r.Connect("NXT");
  EXPECT_TRUE(r.Linked());
}

TEST_F(NxtLink, ClosingTheProgramSwitchesTheMotorsOff) {
  r.Connect("NXT");
  ASSERT_TRUE(r.Linked());
  r.Request({"", "motorOn", "motor C"});
  ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.motor(2).running(); }, 2s));
  r.rig.Close();
  // Pumping goes on after Close because the brick may read the last telegram only after the call
  // has returned.
  EXPECT_TRUE(sim::pumpUntil([&] { return !r.brick.motor(2).running(); }, 1s));
}

TEST_F(NxtLink, DegreeMovesLeaveTheBusyListWhenTheLinkStops) {
  // While the brick's program never reports ready, the moves cannot finish by themselves, so only
  // the end of the link can empty the busy list.
  r.brick.motorControlNeverReady = true;
  // Disconnect, then the brick unplugged, which is reported once.
  for (bool unplug : {false, true}) {
    SCOPED_TRACE(unplug ? "unplugged" : "disconnected");
    r.Connect("NXT with MotorControl22");
    ASSERT_TRUE(r.Linked());
    r.Request({"", "moveDegrees", "31", "motor A", "this way", "360"});
    r.Request({"", "moveDegrees", "32", "motor B", "this way", "360"});  // waits behind the first
    ASSERT_EQ(App::sBusy, " 31 32");
    if (unplug) {
      r.brick.hangUp();
      ASSERT_TRUE(
          sim::pumpUntil([&] { return r.rig.StatusText() == "The NXT with MotorControl22 is not communicating"; }, 2s));
    } else {
      r.rig.Disconnect();
    }
    EXPECT_EQ(App::sBusy, "");
    EXPECT_FALSE(r.Linked());
    EXPECT_TRUE(r.rig.ConnectShown());
    // Even the unplugged brick is reported in the status text alone, without a dialog.
    EXPECT_TRUE(r.rig.dialogs.shown.empty());
  }
}

TEST_F(NxtLink, ACommandDuringASendersPausesWaitsForIt) {
  r.Connect("NXT");
  ASSERT_TRUE(r.Linked());
  // Telegrams of the link check lie before this index and are left out of the order below.
  const size_t before = r.brick.telegrams().size();
  // Three output commands with a pause after each; the tone arrives in the first.
  QTimer::singleShot(10, [&] { r.Request({"", "playTone", "440", "500"}); });
  r.Request({"", "motorOn", "all motors"});
  ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.tones().size() == 2; }, 2s));
  // Whatever is not a tone counts as M, so an extra telegram or a tone sent too early would change
  // the string.
  std::string order;
  for (size_t i = before; i < r.brick.telegrams().size(); ++i)
    order += r.brick.telegrams()[i].opcode == nxt::kPlayTone ? 'T' : 'M';
  EXPECT_EQ(order, "MMMT");
}

TEST_F(NxtLink, AnExchangeIsNeverWrittenIntoAnother) {
  r.Connect("NXT");
  ASSERT_TRUE(r.Linked());
  r.Request({"", "setupSensor", "sensor2", "NXT Ultrasonic (9846)"});
  r.brick.attachUltrasonic(1, 42);
  r.brick.replyDelayMs = 60;
  // Each answer takes 60 ms and the bus is pending for two queries, so the timers at 30 and 40 ms
  // both fire inside the read.
  r.brick.busPendingQueries = 2;
  // While the read waits for its bus, the editor sets up another port and
  // switches a motor on.
  QTimer::singleShot(30, [&] { r.Request({"", "setupSensor", "sensor3", "NXT Touch (9843)"}); });
  QTimer::singleShot(40, [&] { r.Request({"", "motorOn", "motor A"}); });
  // Port 1 is sensor2, counted from 0; address 2 and register 66, which is 0x42, hold the
  // distance.
  r.Request({"", "readI2C", "1", "2", "66"});
  EXPECT_EQ(NXT::I2C_Value, 42);
  ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.motor(0).running(); }, 2s));
  // From each read's LSWRITE to its LSREAD only its bus status queries went out.
  const auto& seen = r.brick.telegrams();
  int reads = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    // The third parameter is the number of bytes expected back. A write that expects 0 has no
    // LSREAD to follow it and is skipped.
    if (seen[i].opcode != nxt::kLsWrite || seen[i].params.at(2) == 0) continue;
    ++reads;
    size_t j = i + 1;
    while (j < seen.size() && seen[j].opcode == nxt::kLsGetStatus) ++j;
    // The scan may run to the end of the list, and the next line indexes with j.
    ASSERT_LT(j, seen.size());
    EXPECT_EQ(seen[j].opcode, nxt::kLsRead) << "telegram " << j;
  }
  // Without a read the loop would have checked nothing and still passed.
  EXPECT_GE(reads, 1);
  EXPECT_TRUE(r.brick.refused().empty());
}

}  // namespace
