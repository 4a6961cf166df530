// The messages of the MotorControl22 program on the brick.
#include "boards/mindstorms/nxt_motorcontrol.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using namespace nxt;

// Power is limited to 0 to 100 before 100 is added for backwards, so 150 backwards gives 200.
// Power 0 must not get the 100, since "100" means full power forwards.
TEST(NxtMotorControl, FieldsStayWithinTheirDigits) {
  const struct {
    const char* why;
    std::string got, want;
  } kCases[] = {
      {"forwards", PowerField(75, false), "075"},
      {"backwards adds 100", PowerField(75, true), "175"},
      {"above 100 is 100", PowerField(150, false), "100"},
      {"above 100 backwards", PowerField(150, true), "200"},
      {"below 0 is 0", PowerField(-5, false), "000"},
      {"power 0 backwards stands still, not full power forwards", PowerField(0, true), "000"},
      {"degrees", DegreeField(360), "000360"},
      {"0 degrees", DegreeField(0), "000000"},
      {"negative degrees are 1", DegreeField(-10), "000001"},
      {"six digits at most", DegreeField(999999), "999999"},
      {"beyond six digits", DegreeField(1000000), "999999"},
      {"beyond six digits, far", DegreeField(2147483647), "999999"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(NxtMotorControl, Messages) {
  // The fields are the command 4, port 2, power 140, degrees 000000 and a closing 1, twelve
  // characters in all.
  EXPECT_EQ(RunMessage(2, true, 40, true), "421400000001");
  EXPECT_EQ(RunMessage(0, false, 60, true), "400000000001");  // off: power 000 whatever was stored
  EXPECT_EQ(toHex(MoveMessage(0, 75, false, 360)), "31 30 30 37 35 30 30 30 33 36 30 32");
  // The robot port is written as 3; power 50 backwards becomes 150 and 90 degrees 000090.
  EXPECT_EQ(MoveMessage(kRobotPort, 50, true, 90), "131500000902");
  EXPECT_EQ(ReadyQuery(1), "31");
}

TEST(NxtMotorControl, ReadyOnlyWhenTheAnswersSecondCharacterIsOne) {
  // After this head come the message's size and its characters. The empty inbox case has a 31
  // where the second character would be, so its status 40 has to be looked at first.
  const std::string head = hex("40 00 02 13 00 00");
  const std::string rest(57, '\0');
  const struct {
    const char* why;
    std::string reply;
    bool want;
  } kCases[] = {
      {"ready", head + hex("03 30 31 00") + rest, true},
      {"not ready", head + hex("03 30 30 00") + rest, false},
      {"empty inbox", hex("40 00 02 13 40 00 00 00 31") + rest, false},
      {"short reply", hex("03 00 02 13 ec"), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ReadyAnswer(c.reply), c.want);
  }
}

}  // namespace
