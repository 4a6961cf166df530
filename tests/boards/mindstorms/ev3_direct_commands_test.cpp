// Every direct command of the EV3 module, byte for byte as worked out by hand
// from the opcode and encoding tables.
#include <gtest/gtest.h>

#include "boards/mindstorms/ev3_direct_commands.h"
#include "sim/hex.h"

namespace EV3 {
namespace {

// Insists on a command without a range problem, so tests that expect one look at Problem()
// directly. It works on its own copy.
std::string Bytes(Ev3Command c) {
  EXPECT_FALSE(c.Problem().has_value());
  return toHex(c.Command());
}

// The motor number becomes a bit, so motor 3 is sent as 08. Power is first limited to 0 to 100 and
// then negated for direction -1: 100 backwards is 9c, and -40 forwards is 00. Switching on takes
// two instructions in one packet, a4 with the power and then a6.
TEST(Ev3DirectCommands, MotorStates) {
  const struct {
    const char* why;
    int motor;
    bool on;
    int32_t power, direction;
    const char* bytes;
  } kCases[] = {
      {"A on forwards at 100", 0, true, 100, 1, "0d 00 00 00 80 00 00 a4 00 01 81 64 a6 00 01"},
      {"A on backwards at 100", 0, true, 100, -1, "0d 00 00 00 80 00 00 a4 00 01 81 9c a6 00 01"},
      {"backwards at 20 is a short constant", 0, true, 20, -1, "0c 00 00 00 80 00 00 a4 00 01 2c a6 00 01"},
      {"power above 100 is sent as 100", 3, true, 150, 0, "0d 00 00 00 80 00 00 a4 00 08 81 64 a6 00 08"},
      {"negative power is sent as 0", 2, true, -40, 1, "0c 00 00 00 80 00 00 a4 00 04 00 a6 00 04"},
      {"B off brakes", 1, false, 100, 1, "09 00 00 00 80 00 00 a3 00 02 01"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Bytes(MotorCommand(c.motor, c.on, c.power, c.direction)), toHex(hex(c.bytes)));
  }
  // Stops all four motors with the single mask 0f.
  EXPECT_EQ(Bytes(StopAllCommand()), "09 00 00 00 80 00 00 a3 00 0f 01");
}

// Degrees are split into ramp up, constant and ramp down; the ramps are a third cut to a whole
// number and the middle takes the rest, so 100 gives 33, 34, 33 and nothing is lost. Port 4 is the
// robot, with motors 0 and 1: direction 1 turns it with two steps of opposite power, 0 drives it
// back and 2 forwards. On a single motor 0 still means forwards, and -1 backwards.
TEST(Ev3DirectCommands, DegreeMoves) {
  const struct {
    const char* why;
    int32_t port, direction, degrees, power;
    const char* bytes;
    // The motor asked later whether the move is over; for the robot it is motor 1.
    int polled;
  } kCases[] = {
      {"A 360 forwards", 0, 1, 360, 75, "11 00 00 00 80 00 00 ac 00 01 81 4b 81 78 81 78 81 78 01", 0},
      {"code 0 runs one motor forwards", 0, 0, 360, 75, "11 00 00 00 80 00 00 ac 00 01 81 4b 81 78 81 78 81 78 01", 0},
      {"that way runs it backwards", 0, -1, 360, 75, "11 00 00 00 80 00 00 ac 00 01 81 b5 81 78 81 78 81 78 01", 0},
      {"thirds are cut: 100 gives 33 34 33", 2, 2, 100, 50, "11 00 00 00 80 00 00 ac 00 04 81 32 81 21 81 22 81 21 01",
       2},
      {"robot turn", 4, 1, 90, 50, "17 00 00 00 80 00 00 ac 00 01 81 32 1e 1e 1e 01 ac 00 02 81 ce 1e 1e 1e 01", 1},
      {"robot straight back", 4, 0, 90, 50, "0e 00 00 00 80 00 00 ac 00 03 81 ce 1e 1e 1e 01", 1},
      {"robot straight forwards", 4, 2, 90, 50, "0e 00 00 00 80 00 00 ac 00 03 81 32 1e 1e 1e 01", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    StepMove move = StepsCommand(c.port, c.direction, c.degrees, c.power);
    EXPECT_EQ(move.polledMotor, c.polled);
    EXPECT_EQ(Bytes(move.command), toHex(hex(c.bytes)));
  }
}

// A third of 200000 is 66666, more than LC2 takes. The middle part, 66668, is too large as well,
// but the first problem is the one kept.
TEST(Ev3DirectCommands, RampOutsideTheWordRangeIsAProblem) {
  StepMove move = StepsCommand(0, 1, 200000, 50);
  ASSERT_TRUE(move.command.Problem().has_value());
  EXPECT_EQ(move.command.Problem()->args[0], "LC2");
  EXPECT_EQ(move.command.Problem()->args[1], "66666");
}

TEST(Ev3DirectCommands, SoundLampScreenAndKeepAlive) {
  EXPECT_EQ(Bytes(ToneCommand(500, 250)), "0f 00 00 00 80 00 00 94 01 81 64 82 f4 01 82 fa 00");
  EXPECT_EQ(Bytes(SoundFileCommand("Hi")), "0d 00 00 00 80 00 00 94 02 81 64 84 48 69 00");
  // An empty name still sends its string tag and closing zero.
  EXPECT_EQ(Bytes(SoundFileCommand("")), "0b 00 00 00 80 00 00 94 02 81 64 84 00");
  EXPECT_EQ(Bytes(LedCommand(1)), "08 00 00 00 80 00 00 82 1b 01");
  EXPECT_EQ(Bytes(LedCommand(9)), "08 00 00 00 80 00 00 82 1b 09");
  // 9 goes out unchanged, while 12 and -1 are both sent as 0.
  EXPECT_EQ(Bytes(LedCommand(12)), "08 00 00 00 80 00 00 82 1b 00");
  EXPECT_EQ(Bytes(LedCommand(-1)), "08 00 00 00 80 00 00 82 1b 00");
  EXPECT_EQ(Bytes(RunScreenCommand()), "07 00 00 00 80 00 00 82 19");
  EXPECT_EQ(Bytes(KeepAliveCommand()), "07 00 00 00 80 00 00 90 05");
}

// 40000 and -40000 do not fit LC2, and the accented letter is two bytes outside ASCII.
TEST(Ev3DirectCommands, ToneOrNameOutOfRangeIsAProblem) {
  EXPECT_TRUE(ToneCommand(40000, 250).Problem().has_value());
  EXPECT_TRUE(ToneCommand(500, -40000).Problem().has_value());
  EXPECT_TRUE(SoundFileCommand("caf\xC3\xA9").Problem().has_value());
}

// The ready poll names its motor by bit, so motor 1 is 02, while sensor queries send the port
// number itself. Type 30 fits a short constant but 33 needs 81 21, which lengthens the packet by
// one byte. The allocation word is the reply size: 1 for ready, 4 for a reading, 12 for a name.
TEST(Ev3DirectCommands, Queries) {
  EXPECT_EQ(Bytes(ReadyPollCommand(1)), "09 00 00 00 00 01 00 a9 00 02 60");
  EXPECT_EQ(Bytes(ReadSensorCommand(0, 30, 0)), "0b 00 00 00 00 04 00 9d 00 00 1e 00 60");
  EXPECT_EQ(Bytes(ReadSensorCommand(2, 33, 2)), "0c 00 00 00 00 04 00 9d 00 02 81 21 02 60");
  EXPECT_EQ(Bytes(ReadSensorCommand(3, -1, 0)), "0b 00 00 00 00 04 00 9d 00 03 3f 00 60");
  EXPECT_EQ(Bytes(BatteryCommand()), "08 00 00 00 00 04 00 81 01 60");
  EXPECT_EQ(Bytes(SensorNameCommand(1)), "0b 00 00 00 00 0c 00 99 15 00 01 0c 60");
}

// The allocation word 02 18 is 0x1802: two reply bytes in the low ten bits and six local bytes
// above them. The packed words go out from their high byte, each byte as its own constant, so 0x41
// takes two bytes (81 41) while 01 and 02 take one.
TEST(Ev3DirectCommands, I2CTransferProgram) {
  // Mode word 01 41 02 00 (three bytes), register word 01 42 00 00 (two).
  EXPECT_EQ(Bytes(I2CReadCommand(0, 0, 3, 0x01410200, 2, 0x01420000, 1)),
            "47 00 00 00 00 02 18 c1 01 03 40 c1 08 40 00 03 01 81 41 02 c1 01 02 42 c1 08 42 00 02 01 81 42 c1 01 01 "
            "44 99 09 00 00 01 00 03 d1 00 00 d1 04 99 09 00 00 01 00 02 d1 02 01 d1 04 c3 44 00 60 c1 00 40 c1 00 42 "
            "c1 00 44");
}

}  // namespace
}  // namespace EV3
