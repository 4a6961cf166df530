// The editor's motor, tone and sound-file commands as the pretend brick
// receives them, on both NXT boards.
#include <gtest/gtest.h>

#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_rig.h"
#include "boards/mindstorms/nxt_telegram.h"
#include "sim/hex.h"
#include "core/App.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;
using nxttest::NxtRig;

// The marks remember how much of the brick's growing records has been looked at, so each check
// sees just what came since the one before.
class NxtCommands : public ::testing::Test {
 protected:
  void Connect(const char* board) {
    ASSERT_TRUE(r.brick.ok());
    r.Connect(board);
    ASSERT_TRUE(r.Linked());
  }
  // The parameters of every telegram of the opcode since the last call.
  std::vector<std::string> Since(uint8_t opcode) {
    std::vector<std::string> out;
    const auto& seen = r.brick.telegrams();
    for (size_t i = mark_; i < seen.size(); ++i)
      if (seen[i].opcode == opcode) out.push_back(toHex(seen[i].params));
    // Moves past telegrams of every opcode, not just the one asked for, so a later call for
    // another opcode will not find those already passed over.
    mark_ = seen.size();
    return out;
  }
  // Keeps its own mark, so reading messages does not hide telegrams from Since, nor the other way
  // round.
  std::vector<std::string> MessagesSince() {
    std::vector<std::string> out(r.brick.motorControlMessages().begin() + messageMark_,
                                 r.brick.motorControlMessages().end());
    messageMark_ = r.brick.motorControlMessages().size();
    return out;
  }

  NxtRig r;
  size_t mark_ = 0;
  size_t messageMark_ = 0;
};

using Strings = std::vector<std::string>;

TEST_F(NxtCommands, MotorStatesGoOutAsOutputCommands) {
  Connect("NXT");
  // Called for its side effect: it passes over what connecting sent.
  Since(nxt::kSetOutputState);
  const struct {
    const char* why;
    std::vector<std::string> path;
    Strings want;
  } kCases[] = {
      {"on at the power of a fresh connect", {"", "motorOn", "motor A"}, {"00 64 07 01 00 20 00 00 00 00 00"}},
      {"power of a running motor", {"", "startMotorPower", "motor A", "40"}, {"00 28 07 01 00 20 00 00 00 00 00"}},
      {"that way", {"", "setMotorDirection", "motor A", "that way"}, {"00 d8 07 01 00 20 00 00 00 00 00"}},
      {"reverse turns it round", {"", "setMotorDirection", "motor A", "reverse"}, {"00 28 07 01 00 20 00 00 00 00 00"}},
      {"and back again", {"", "setMotorDirection", "MOTOR A", "other way"}, {"00 d8 07 01 00 20 00 00 00 00 00"}},
      {"power above 100", {"", "startMotorPower", "motor A", "150"}, {"00 9c 07 01 00 20 00 00 00 00 00"}},
      {"off", {"", "motoroff", "motor A"}, {"00 00 00 01 00 00 00 00 00 00 00"}},
      {"a word naming no motor means all three",
       {"", "motorOn", "all motors"},
       {"00 9c 07 01 00 20 00 00 00 00 00", "01 64 07 01 00 20 00 00 00 00 00", "02 64 07 01 00 20 00 00 00 00 00"}},
      {"stop",
       {"", "reset_all"},
       {"00 00 00 01 00 00 00 00 00 00 00", "01 00 00 01 00 00 00 00 00 00 00", "02 00 00 01 00 00 00 00 00 00 00"}},
      {"missing elements read as empty: all three, power 0",
       {"", "startMotorPower"},
       {"00 00 00 01 00 00 00 00 00 00 00", "01 00 00 01 00 00 00 00 00 00 00", "02 00 00 01 00 00 00 00 00 00 00"}},
  };
  // The cases build on each other, so their order matters. Motor A starts at 100 (64), goes to 40
  // (28), and is turned to -40 (d8). Asking for 150 is held to 100 and keeps the direction, giving
  // -100 (9c). "all motors" then still shows 9c for A but 64 for B and C, because off did not
  // clear A's power or direction.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    r.Request(c.path);
    EXPECT_EQ(Since(nxt::kSetOutputState), c.want);
  }
  EXPECT_TRUE(r.brick.refused().empty());
}

// A run message is 4, the port, three digits of power, six of degrees and a final 1. Power 40 and
// the direction are only stored while motor C is off, so both send 000; motorOn then sends 40 +
// 100 = 140.
TEST_F(NxtCommands, MotorControlBoardSendsRunMessages) {
  Connect("NXT with MotorControl22");
  MessagesSince();
  r.Request({"", "startMotorPower", "motor C", "40"});
  r.Request({"", "setMotorDirection", "motor C", "that way"});
  r.Request({"", "motorOn", "motor C"});
  // Power 0 while off, whatever is stored; backwards adds 100 to the power.
  EXPECT_EQ(MessagesSince(), (Strings{"420000000001", "420000000001", "421400000001"}));
  r.Request({"", "motorOff", "motor C"});
  EXPECT_EQ(MessagesSince(), Strings{"420000000001"});
  EXPECT_TRUE(r.brick.refused().empty());
}

TEST_F(NxtCommands, DegreeMovesHoldTheirJobUntilTheMotorIsReady) {
  Connect("NXT with MotorControl22");
  MessagesSince();
  r.Request({"", "moveDegrees", "7", "motor A", "this way", "360"});
  // The busy list holds the job number from the request, each one with a space before it.
  EXPECT_EQ(App::sBusy, " 7");
  // Command 1, port 0, power 100, 000360 degrees, then 2.
  EXPECT_EQ(MessagesSince(), Strings{"101000003602"});
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 3s));
  EXPECT_EQ(MessagesSince().front(), "30");  // asked until ready

  // A turn: motor A half the way forwards, then motor B the rest backwards.
  r.Request({"", "moveRobotDegrees", "8", "this way", "91"});
  // 91 degrees do not halve evenly: motor A gets 45 and motor B the remaining 46. B's power field
  // reads 200, which is 100 plus 100 for backwards.
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 3s));
  Strings moves;
  // The ready queries, which start with 3, are mixed in with the moves and are left out here.
  for (const std::string& m : MessagesSince())
    if (m[0] == '1') moves.push_back(m);
  EXPECT_EQ(moves, (Strings{"101000000452", "112000000462"}));

  // Straight back at motor A's power: one message for both motors; power 0
  // backwards stands still.
  r.Request({"", "startMotorPower", "motor A", "0"});
  // Passes over the message that the power change may have sent, so that the next check sees the
  // move alone.
  MessagesSince();
  r.Request({"", "moveRobotDegrees", "9", "backwards", "180"});
  // Port digit 3 stands for both motors here. The power field is 000 and not 100, so the backwards
  // offset is not added to a power of 0.
  EXPECT_EQ(MessagesSince(), Strings{"130000001802"});
}

TEST_F(NxtCommands, CommandsWaitWhileADegreeMoveRuns) {
  Connect("NXT with MotorControl22");
  // 300 degrees at 2 ms each take 600 ms, so the move is still running after the 200 ms pumped
  // below and the tone must still be waiting.
  r.brick.moveMsPerDegree = 2;
  r.Request({"", "moveDegrees", "5", "motor B", "forwards", "300"});
  r.Request({"", "playTone", "440", "500"});
  r.rig.Pump(200);
  EXPECT_EQ(r.brick.tones().size(), 1u);  // only the link check's
  ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.tones().size() == 2; }, 3s));
  // The tone leaves the queue only after the move has ended, so its job is already off the list
  // when the tone arrives.
  EXPECT_TRUE(App::sBusy.empty());
  EXPECT_EQ(r.brick.tones().back(), std::make_pair(440, 500));
}

TEST_F(NxtCommands, AMoveThatNeverEndsIsGivenUp) {
  Connect("NXT with MotorControl22");
  r.brick.motorControlNeverReady = true;
  r.Request({"", "moveDegrees", "5", "motor B", "forwards", "300"});
  r.rig.Pump(300);
  EXPECT_EQ(App::sBusy, " 5");
  // Shifts the stored tick back by more than the limit, so the move is given up at once instead of
  // after a real wait. Before that, job 5 must still be listed after 300 ms.
  NXT::motorStepping_Timeout -= NXT::kMoveGiveUpTicks + 1;
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 2s));
  // -1 means that no move is being followed.
  EXPECT_EQ(NXT::motorStepping_Port, -1);
}

TEST_F(NxtCommands, OnThePlainBoardADegreeMoveEndsAtOnceAndTheTickGoesOn) {
  Connect("NXT");
  r.Request({"", "setupSensor", "sensor1", "NXT Touch (9843)"});
  r.Request({"", "moveDegrees", "6", "motor A", "this way", "90"});
  r.Request({"", "playTone", "440", "500"});
  // MotorControl22 does not run there: the brick refuses the move, so its
  // block ends, and the sensors and the queue carry on.
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 1s)) << App::sBusy;
  // front() below needs at least one entry, so an empty list must stop the test.
  ASSERT_FALSE(r.brick.refused().empty());
  EXPECT_EQ(r.brick.refused().front().status, sim::NxtBrickSim::kNoProgram);
  EXPECT_TRUE(sim::pumpUntil([&] { return r.brick.tones().back() == std::make_pair(440, 500); }, 1s));
  // A new value on the brick reaches Sensor_Value only if the sensors are still being read after
  // the refused move.
  r.brick.scaled[0] = 1;
  EXPECT_TRUE(sim::pumpUntil([] { return NXT::Sensor_Value[0] == 1; }, 1s));
  EXPECT_EQ(NXT::motorStepping_Port, -1);
  EXPECT_FALSE(r.brick.motor(0).running());
  EXPECT_TRUE(r.Linked());
}

TEST_F(NxtCommands, AMessageTheBrickRefusesEndsItsMove) {
  Connect("NXT with MotorControl22");
  r.brick.motorControlNeverReady = true;
  // The move message itself.
  r.brick.refuseNextMessage = sim::NxtBrickSim::kIllegalMailbox;
  r.Request({"", "moveDegrees", "5", "motor B", "forwards", "300"});
  // The refusal must end the job at once; with motorControlNeverReady set, waiting for a ready
  // answer would keep it listed.
  EXPECT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 1s)) << App::sBusy;
  EXPECT_FALSE(r.brick.moveRunning(1));
  // A ready query while the move runs: MotorControl22 would never say ready.
  r.Request({"", "moveDegrees", "6", "motor B", "forwards", "300"});
  // Waits for the first ready query, "3" and port 1 for motor B. Only then is the next refusal
  // set, as set earlier it would hit the move message again.
  ASSERT_TRUE(sim::pumpUntil(
      [&] { return !r.brick.motorControlMessages().empty() && r.brick.motorControlMessages().back() == "31"; }, 1s));
  EXPECT_EQ(App::sBusy, " 6");
  r.brick.refuseNextMessage = sim::NxtBrickSim::kIllegalMailbox;
  EXPECT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 1s)) << App::sBusy;
  EXPECT_EQ(NXT::motorStepping_Port, -1);
}

TEST_F(NxtCommands, AMoveIsListedFromItsRequestUntilItEnds) {
  Connect("NXT with MotorControl22");
  // The first move lasts 200 * 2 = 400 ms, long enough for the second request to find it running.
  r.brick.moveMsPerDegree = 2;
  r.Request({"", "moveDegrees", "5", "motor A", "this way", "200"});
  // The link is busy with the first move: the second waits on the queue,
  // and its block waits with it.
  r.Request({"", "moveDegrees", "6", "motor B", "that way", "100"});
  EXPECT_EQ(App::sBusy, " 5 6");
  EXPECT_NE(r.Request({"", "poll"}).find("_busy 5 6\r\n"), std::string::npos);
  // Job 5 leaves the list on its own while 6 stays, although the move of 6 may only now be going
  // out.
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy == " 6"; }, 2s)) << App::sBusy;
  EXPECT_TRUE(sim::pumpUntil([&] { return r.brick.moveRunning(1); }, 1s));
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 2s)) << App::sBusy;

  // On a closed port nothing would send the move: no block waits for it.
  r.rig.Disconnect();
  r.Request({"", "moveDegrees", "7", "motor A", "this way", "90"});
  EXPECT_EQ(App::sBusy, "");
  // Gives a late entry time to appear; the list must still be empty.
  r.rig.Pump(100);
  EXPECT_EQ(App::sBusy, "");
}

TEST_F(NxtCommands, TonesSoundFilesAndTimedBlocks) {
  Connect("NXT");
  r.Request({"", "playTone", "440", "1000"});
  EXPECT_EQ(r.brick.tones().back(), std::make_pair(440, 1000));

  r.Request({"", "playSoundFile", "Hello"});
  // "%00" arrives decoded; it must not split the queue's fields.
  r.Request({"", "playSoundFile", std::string("Wo\0rld\r\n", 8)});
  // One character over the limit: nothing is sent for it, and a dialog tells the user instead.
  r.Request({"", "playSoundFile", "SixteenCharsLong"});
  EXPECT_EQ(r.brick.soundFiles(), (Strings{"Hello.rso", "World.rso"}));
  ASSERT_EQ(r.rig.dialogs.count(), 1u);
  EXPECT_EQ(r.rig.dialogs.last().message,
            "The sound file name SixteenCharsLong is longer than the 15 characters the NXT allows.");

  r.Request({"", "motorOnFor", "12", "motor B", "1"});
  EXPECT_TRUE(r.brick.motor(1).running());
  // The job must be seen on the list before the wait for its end, or an empty list could pass as
  // finished. The block lasts one second, well inside the 3 s allowed.
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy == " 12"; }, 1s));
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 3s));
  EXPECT_FALSE(r.brick.motor(1).running());
  EXPECT_TRUE(r.brick.refused().empty());
}

TEST_F(NxtCommands, KeepAliveAfterFiveHundredTicks) {
  Connect("NXT");
  const int before = r.brick.count(nxt::kKeepAlive);
  // Puts the counter at its threshold instead of waiting for the ticks to add up.
  NXT::KeepAliveCounter = NXT::kKeepAliveTicks;
  ASSERT_TRUE(r.SeenAtLeast(nxt::kKeepAlive, before + 1));
  // The counter starts again after sending; a value under 5 shows the restart, as it stood at
  // kKeepAliveTicks just before.
  EXPECT_TRUE(sim::pumpUntil([] { return NXT::KeepAliveCounter < 5; }, 1s));
}

}  // namespace
