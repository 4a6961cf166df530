/*
 * Applies motor commands, given as lists of words, to a set of four channels and checks the state
 * they leave. A case usually starts from the reset state, passes a path together with a function
 * that translates menu words, and compares all four channels at once as one line of text. The
 * result tells whether the command was taken and, for a timed block, holds the description that
 * later switches the same channel off.
 */
#include "boards/ble_hubs/motor_channels.h"

#include <gtest/gtest.h>

namespace {

using BleMotors::ApplyMotorCommand;
using BleMotors::Channels;

// For paths whose menu words are already English: nothing is translated.
std::string Same(const std::string& s) { return s; }

// on/speed/dir of A..D, "A+100>" style: + on, - off, > forward, < reverse, = 0.
std::string Show(const Channels& cs) {
  std::string out;
  for (size_t i = 0; i < 4; ++i) {
    if (i) out += ' ';
    out += static_cast<char>('A' + i);
    out += cs[i].on ? '+' : '-';
    // A negative speed keeps its minus sign, so -20 on a running channel A reads "A+-20>".
    out += std::to_string(cs[i].speed);
    out += cs[i].dir < 0 ? '<' : cs[i].dir > 0 ? '>' : '=';
  }
  return out;
}

Channels AfterReset() {
  Channels cs;
  BleMotors::Reset(cs);
  return cs;
}

// Element 0 of a path is empty, the command word is at index 1 and its arguments follow. A word
// that names no motor, or none at all, means all four channels.
TEST(BleMotorCommands, ChangeTheNamedChannelOrAllFour) {
  const struct {
    const char* why;
    std::vector<std::string> path;
    const char* want;
  } kCases[] = {
      {"one channel, any case", {"", "motorOn", "MOTOR b"}, "A-100> B+100> C-100> D-100>"},
      {"another word: all four", {"", "motorOn", "all motors"}, "A+100> B+100> C+100> D+100>"},
      {"power switches on too", {"", "startMotorPower", "motor C", "40"}, "A-100> B-100> C+40> D-100>"},
      {"power is stored as given", {"", "startMotorPower", "motor A", "-20"}, "A+-20> B-100> C-100> D-100>"},
      {"that way", {"", "setMotorDirection", "motor D", "that way"}, "A-100> B-100> C-100> D-100<"},
      {"reverse from forward", {"", "setMotorDirection", "motor A", "reverse"}, "A-100< B-100> C-100> D-100>"},
      {"other way on all", {"", "setMotorDirection", "x", "other way"}, "A-100< B-100< C-100< D-100<"},
      {"unknown direction keeps it", {"", "setMotorDirection", "motor A", "sideways"}, "A-100> B-100> C-100> D-100>"},
      {"missing motor: all four", {"", "motorOn"}, "A+100> B+100> C+100> D+100>"},
      {"missing power reads as 0", {"", "startMotorPower", "motor B"}, "A-100> B+0> C-100> D-100>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Channels cs = AfterReset();
    // The command word alone decides this: an unknown direction or a missing power still counts as
    // taken.
    EXPECT_TRUE(ApplyMotorCommand(cs, c.path, Same).taken);
    EXPECT_EQ(Show(cs), c.want);
  }
}

// Plain negation would leave 0 at 0 for good, so the first reverse must give 1 and the second -1.
TEST(BleMotorCommands, ReverseFromNoDirectionYetGoesForward) {
  Channels cs;  // never reset: direction 0
  ApplyMotorCommand(cs, {"", "setMotorDirection", "motor A", "reverse"}, Same);
  EXPECT_EQ(cs[0].dir, 1);
  ApplyMotorCommand(cs, {"", "setMotorDirection", "motor A", "reverse"}, Same);
  EXPECT_EQ(cs[0].dir, -1);
}

TEST(BleMotorCommands, MotorOnForSwitchesOnAndNamesItsBlock) {
  Channels cs = AfterReset();
  const auto r = ApplyMotorCommand(cs, {"", "motorOnFor", "17", "motor B", "2.4"}, Same);
  ASSERT_TRUE(r.timed);
  EXPECT_EQ(r.timed->description, "motor B");
  EXPECT_EQ(r.timed->seconds, "2.4");
  EXPECT_EQ(r.timed->jobId, "17");
  EXPECT_TRUE(cs[1].on);

  // The end of a block has only the description to go by, so "motor B" must lead back to index 1.
  BleMotors::SwitchOff(cs, r.timed->description);
  EXPECT_FALSE(cs[1].on);
}

TEST(BleMotorCommands, MenuWordsAreTranslatedBeforeTheyAreCompared) {
  Channels cs = AfterReset();
  const auto french = [](const std::string& s) { return s == "moteur A" ? std::string("motor A") : s; };
  // Left untranslated, "moteur A" would name no motor and switch on all four.
  ApplyMotorCommand(cs, {"", "motorOn", "moteur A"}, french);
  EXPECT_EQ(Show(cs), "A+100> B-100> C-100> D-100>");
}

TEST(BleMotorCommands, OtherCommandsAreNotTaken) {
  Channels cs = AfterReset();
  EXPECT_FALSE(ApplyMotorCommand(cs, {"", "setLED", "green"}, Same).taken);
  EXPECT_FALSE(ApplyMotorCommand(cs, {}, Same).taken);
  EXPECT_EQ(Show(cs), Show(AfterReset()));
}

}  // namespace
