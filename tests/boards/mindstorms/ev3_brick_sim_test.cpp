// The pretend brick against direct commands written by hand: it must run what
// a real brick runs and answer as one does, or the module tests prove nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/hex.h"
#include "sim/device_line.h"
#include "sim/ev3_brick_sim.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

class BrickLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(brick.ok());
    ASSERT_TRUE(line.ok());
  }
  // Writes the command and waits for `replyBytes` bytes back.
  std::string Exchange(const std::string& command, size_t replyBytes) {
    return line.Exchange(command, replyBytes, 2s, [this] { return brick.commands > 0; });
  }

  sim::Ev3BrickSim brick;
  sim::DeviceLine line{brick.slavePath()};
};

TEST_F(BrickLine, AnswersQueriesWithTheirGlobalBytes) {
  brick.battery = 1.0f;
  EXPECT_EQ(Exchange(hex("08 00 00 00 00 04 00 81 01 60"), 9), "07 00 00 00 02 00 00 80 3f");

  brick.siValue[2] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Exchange(hex("0c 00 2a 00 00 04 00 9d 00 02 81 21 02 60"), 9), "07 00 2a 00 02 00 00 c0 7f");

  brick.deviceName[1] = "TOUCH";
  EXPECT_EQ(Exchange(hex("0b 00 00 00 00 0c 00 99 15 00 01 0c 60"), 17),
            "0f 00 00 00 02 54 4f 55 43 48 00 00 00 00 00 00 00");

  brick.steps.clear();
  EXPECT_EQ(Exchange(hex("09 00 00 00 00 01 00 a9 00 02 60"), 6), "04 00 00 00 02 00");
}

TEST_F(BrickLine, RunsTheI2CProgram) {
  brick.i2cRegisters[0][0x42] = 0x5a;
  EXPECT_EQ(Exchange(hex("47 00 00 00 00 02 18 c1 01 03 40 c1 08 40 00 03 01 81 41 02 c1 01 02 42 c1 08 42 00 02 01 81 "
                         "42 c1 01 01 44 99 09 00 00 01 00 03 d1 00 00 d1 04 99 09 00 00 01 00 02 d1 02 01 d1 04 c3 44 "
                         "00 60 c1 00 40 c1 00 42 c1 00 44"),
                     7),
            "05 00 00 00 02 5a 00")
      << brick.lastError;
  EXPECT_EQ(brick.i2cRegisters[0][0x41], 0x02);  // the mode register was written first
  EXPECT_EQ(brick.i2cTransfers, 2);
}

TEST_F(BrickLine, CarriesOutCommandsWithoutReplyAndStaysQuiet) {
  // A tone, then motor A on at power 100 in two writes: a command may arrive in pieces.
  EXPECT_EQ(Exchange(hex("0f 00 00 00 80 00 00 94 01 81 64 82 f4 01 82 fa 00"), 0), "");
  line.Write(hex("0d 00 00 00 80 00 00 a4 00"));
  sim::pumpFor(30ms);
  EXPECT_EQ(Exchange(hex("01 81 64 a6 00 01"), 0), "");
  EXPECT_EQ(Exchange(hex("0d 00 00 00 80 00 00 94 02 81 64 84 48 69 00"), 0), "");
  ASSERT_EQ(brick.tones.size(), 1u);
  EXPECT_EQ(brick.tones[0].hz, 500);
  EXPECT_EQ(brick.tones[0].ms, 250);
  EXPECT_TRUE(brick.motors[0].running);
  EXPECT_EQ(brick.motors[0].power, 100);
  ASSERT_EQ(brick.soundFiles.size(), 1u);
  EXPECT_EQ(brick.soundFiles[0], "Hi");
  EXPECT_EQ(brick.errors, 0);
}

TEST_F(BrickLine, FailuresAnswerWithTheErrorType) {
  EXPECT_EQ(Exchange(hex("07 00 00 00 00 01 00 ff 60"), 6), "04 00 00 00 04 00");  // no such opcode
  // A file name given one constant per character is no string: the brick cannot play it.
  EXPECT_EQ(Exchange(hex("0e 00 00 00 00 00 00 94 02 81 64 81 48 81 69 00"), 5), "03 00 00 00 04");
  EXPECT_TRUE(brick.soundFiles.empty());
  brick.i2cFails = true;
  const std::string reply =
      Exchange(hex("47 00 00 00 00 02 18 c1 01 03 40 c1 08 40 00 03 01 81 41 02 c1 01 02 42 c1 08 42 00 02 01 81 42 c1 "
                   "01 01 44 99 09 00 00 01 00 03 d1 00 00 d1 04 99 09 00 00 01 00 02 d1 02 01 d1 04 c3 44 00 60 c1 00 "
                   "40 c1 00 42 c1 00 44"),
               7);
  EXPECT_EQ(reply.substr(0, 14), "05 00 00 00 04");
}

TEST_F(BrickLine, StepMoveKeepsItsMotorBusyForAWhile) {
  brick.stepMs = 150;
  Exchange(hex("11 00 00 00 80 00 00 ac 00 01 81 4b 81 78 81 78 81 78 01"), 0);
  ASSERT_EQ(brick.steps.size(), 1u);
  EXPECT_EQ(brick.steps[0].power, 75);
  EXPECT_EQ(brick.steps[0].rampUp, 120);
  EXPECT_EQ(Exchange(hex("09 00 00 00 00 01 00 a9 00 01 60"), 6), "04 00 00 00 02 01");
  sim::pumpFor(200ms);
  EXPECT_EQ(Exchange(hex("09 00 00 00 00 01 00 a9 00 01 60"), 6), "04 00 00 00 02 00");
}

}  // namespace
