// The pretend NXT brick against telegrams written by hand: it must answer as
// a brick does, refusals included, or the module tests prove nothing.
#include <gtest/gtest.h>

#include "sim/hex.h"
#include "sim/device_line.h"
#include "sim/nxt_brick_sim.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

// The brick is declared before the line because members are built in that order and the line opens
// the path the brick supplies.
class NxtBrickLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(brick.ok());
    ASSERT_TRUE(line.ok());
  }
  // Writes the telegram and returns what came back within a short while.
  std::string Exchange(const std::string& telegram, size_t replyBytes) {
    // The answer comes back as spaced hex text. A replyBytes of 0 is for telegrams that ask for no
    // reply.
    return line.Exchange(telegram, replyBytes, 1s);
  }

  sim::NxtBrickSim brick;
  sim::DeviceLine line{brick.slavePath()};
};

// A telegram is a low-first length, a type (00 wants a reply, 80 does not), the opcode and its
// parameters. A reply repeats the opcode after 02 and then gives a status, 00 for success.
TEST_F(NxtBrickLine, AnswersAndRefusesAsTheBrickDoes) {
  // Comes back low byte first in two's complement, as "fe ff" in the input values case.
  brick.scaled[2] = -2;
  const struct {
    const char* why;
    std::string telegram;
    size_t replyBytes;
    std::string want;
  } kCases[] = {
      {"tone with reply", hex("06 00 00 03 fa 00 fa 00"), 5, "03 00 02 03 00"},
      {"tone without reply", hex("06 00 80 03 fa 00 fa 00"), 0, ""},
      {"battery", hex("02 00 00 0b"), 7, "05 00 02 0b 00 e8 1c"},
      {"input values, signed", hex("03 00 00 07 02"), 18, "10 00 02 07 00 02 01 00 00 00 00 00 00 00 fe ff 00 00"},
      {"unknown opcode", hex("02 00 00 7a"), 5, "03 00 02 7a be"},
      {"too short", hex("03 00 00 03 fa"), 5, "03 00 02 03 ed"},
      {"message size that does not fit", hex("07 00 00 09 01 05 33 30 00"), 5, "03 00 02 09 ed"},
      {"no program runs", hex("07 00 00 09 01 03 33 30 00"), 5, "03 00 02 09 ec"},
      {"a program that is not there", hex("08 00 00 00 78 2e 72 78 65 00"), 5, "03 00 02 00 bd"},
      {"I2C on a port that is no I2C port", hex("07 00 00 0f 00 02 01 02 42"), 5, "03 00 02 0f e0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Exchange(c.telegram, c.replyBytes), c.want);
  }
}

TEST_F(NxtBrickLine, RunsMotorControl22AndTheI2CBus) {
  // The length 0x15 is 21: type and opcode, 18 characters of name and the closing zero. The zero
  // is added as a counted string because a plain literal would end at it.
  EXPECT_EQ(Exchange(hex("15 00 00 00") + "MotorControl22.rxe" + std::string(1, '\0'), 5), "03 00 02 00 00");
  brick.moveMsPerDegree = 1;
  // The text is command 1, port 0, power 100, 000050 degrees and a final 2. At 1 ms per degree the
  // move lasts 50 ms, so the 80 ms pumped below outlast it.
  EXPECT_EQ(Exchange(hex("11 00 00 09 01 0d") + "101000000502" + std::string(1, '\0'), 5), "03 00 02 09 00");
  EXPECT_TRUE(brick.moveRunning(0));
  // "33 30" is the text "30", which asks whether port 0 is ready. The answer waits in a mailbox
  // until it is read: "00" while the motor moves, "01" once it is ready.
  Exchange(hex("07 00 00 09 01 03 33 30 00"), 5);
  const std::string busy = Exchange(hex("05 00 00 13 00 00 01"), 66);
  EXPECT_EQ(busy.substr(0, 29), "40 00 02 13 00 00 03 30 30 00");
  sim::pumpFor(80ms);
  Exchange(hex("07 00 00 09 01 03 33 30 00"), 5);
  EXPECT_EQ(Exchange(hex("05 00 00 13 00 00 01"), 66).substr(0, 29), "40 00 02 13 00 00 03 30 31 00");
  EXPECT_EQ(Exchange(hex("05 00 00 13 00 00 01"), 66).substr(0, 14), "40 00 02 13 40");  // empty now

  brick.attachCompass(0, 181);
  // Makes one status query answer 20 (pending) before the two bytes are reported as there.
  brick.busPendingQueries = 1;
  Exchange(hex("05 00 80 05 00 0a 00"), 0);
  Exchange(hex("07 00 80 0f 00 02 02 02 42"), 0);
  EXPECT_EQ(Exchange(hex("03 00 00 0e 00"), 6), "04 00 02 0e 20 00");  // still busy
  EXPECT_EQ(Exchange(hex("03 00 00 0e 00"), 6), "04 00 02 0e 00 02");
  // The heading comes in two parts, twice the first plus the second: 2 * 0x5a + 1 = 181.
  EXPECT_EQ(Exchange(hex("03 00 00 10 00"), 22).substr(0, 23), "14 00 02 10 00 02 5a 01");
}

}  // namespace
