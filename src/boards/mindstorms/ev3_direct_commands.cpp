/*
 * Each builder starts a fresh command with a header, appends opcodes with their parameters in the
 * firmware's order, and returns it by value. Commands that only act start from NoReply; queries
 * reserve global bytes for the answer and name global offset 0 as its destination. Only the I2C
 * program also needs local bytes. A parameter that does not fit is recorded inside the returned
 * command, so the caller must look at Problem before sending.
 */
#include "boards/mindstorms/ev3_direct_commands.h"

#include <algorithm>

namespace EV3 {
namespace {

constexpr int32_t kLayer = 0;  // the brick itself, no daisy chain
constexpr int32_t kBrake = 1;
constexpr int kLedPatterns = 10;  // 0 off .. 9 orange pulsing

Ev3Command NoReply() {
  Ev3Command c;
  c.AddHeader(0, 0);
  return c;
}

// One bit for each motor, so masks can be joined: motor 0 is 1, motor 3 is 8, and motors 0 and 1
// together are 3.
int32_t MotorBits(int32_t motor) { return 1 << motor; }

void StopInstruction(Ev3Command& c, int32_t motorBits) {
  c.AddOpCode(opOUTPUT_STOP);
  c.LC0(kLayer);
  c.LC0(motorBits);
  c.LC0(kBrake);
}

// Accelerate over the first third, run the middle, slow down over the last.
void StepInstruction(Ev3Command& c, int32_t motorBits, int32_t power, int32_t degrees) {
  // Cut to whole degrees; the middle part takes the remainder, so the sum stays exact: 100 gives
  // 33, 34 and 33, and 2 gives 0, 2 and 0.
  const auto ramp = static_cast<int32_t>(degrees / 3.0);
  c.AddOpCode(opOUTPUT_STEP_POWER);
  c.LC0(kLayer);
  c.LC0(motorBits);
  c.LC1(power);
  // Each part must fit 16 bits, not the whole move: 90000 degrees go out as three times 30000.
  c.LC2(ramp);
  c.LC2(degrees - ramp - ramp);
  c.LC2(ramp);
  c.LC0(kBrake);
}

// The byte k (1 = most significant) of a write-data word.
int32_t DataByte(uint32_t word, int k) { return static_cast<int32_t>((word >> (8 * (4 - k))) & 0xFF); }

// The create step stores the new array's handle in the local variable at handleOffset, and the
// fill step reads it from there, so their order matters.
void CreateAndFill(Ev3Command& c, int32_t handleOffset, int32_t length, uint32_t data) {
  c.AddOpCode(opARRAY);
  c.LC0(kArrayCreate8);
  c.LC0(length);
  c.LV0(handleOffset);
  c.AddOpCode(opARRAY);
  c.LC0(kArrayInit8);
  c.LV0(handleOffset);
  c.LC0(0);
  c.LC0(length);
  // Bytes come from the top of the word: length 2 with 0x12340000 sends 0x12 and 0x34. LC4 picks
  // the width because a byte above 127 would be a range problem in LC1.
  for (int k = 1; k <= 4 && k <= length; ++k) c.LC4(DataByte(data, k));
}

void Transfer(Ev3Command& c, int32_t layer, int32_t port, int32_t writeLength, int32_t writeHandle, int32_t readLength,
              int32_t readHandle) {
  c.AddOpCode(opINPUT_DEVICE);
  c.LC0(kSetup);
  c.LC1(layer);
  c.LC1(port);
  c.LC1(1);  // once
  c.LC2(0);  // no repeat time
  c.LC1(writeLength);
  // Passes the array behind the handle; LV0 would pass the variable that holds the handle.
  c.ATLV1(writeHandle);
  c.LC1(readLength);
  c.ATLV1(readHandle);
}

}  // namespace

int32_t SignedPower(int32_t power, bool backwards) {
  // Limits before the sign is set, so 150 backwards gives -100, and a stored -20 gives 0 instead
  // of a reversed run.
  const int32_t p = std::clamp(power, 0, 100);
  return backwards ? -p : p;
}

Ev3Command MotorCommand(int motor, bool on, int32_t power, int32_t direction) {
  Ev3Command c = NoReply();
  if (on) {
    // Power goes first, so that the motor starts with the new value. Only a negative direction
    // runs backwards.
    c.AddOpCode(opOUTPUT_POWER);
    c.LC0(kLayer);
    c.LC0(MotorBits(motor));
    c.LC1(SignedPower(power, direction < 0));
    c.AddOpCode(opOUTPUT_START);
    c.LC0(kLayer);
    c.LC0(MotorBits(motor));
  } else {
    StopInstruction(c, MotorBits(motor));
  }
  return c;
}

Ev3Command StopAllCommand() {
  Ev3Command c = NoReply();
  StopInstruction(c, kAllMotors);
  return c;
}

StepMove StepsCommand(int32_t port, int32_t direction, int32_t degrees, int32_t power) {
  StepMove move{NoReply(), static_cast<int>(port)};
  if (port == kRobotPort) {
    move.polledMotor = 1;  // motor B ends last, or together with A
    // For the robot, code 0 is straight back and 2 straight ahead, whereas a single motor runs
    // forwards on both. One instruction drives both motors, as they share the same power.
    if (direction == 0 || direction == 2) {
      StepInstruction(move.command, MotorBits(0) | MotorBits(1), SignedPower(power, direction == 0), degrees);
    } else {
      // The robot turns with its motors opposed: direction 1 at power 50 gives A 50 and B -50. An
      // instruction carries one power, so this takes two, with B's last.
      const int32_t p = SignedPower(power, direction < 0);
      StepInstruction(move.command, MotorBits(0), p, degrees);
      StepInstruction(move.command, MotorBits(1), -p, degrees);
    }
  } else {
    StepInstruction(move.command, MotorBits(port), SignedPower(power, direction < 0), degrees);
  }
  return move;
}

Ev3Command ReadyPollCommand(int32_t motor) {
  Ev3Command c;
  c.AddHeaderReply(1, 0);
  c.AddOpCode(opOUTPUT_TEST);
  c.LC0(kLayer);
  c.LC0(MotorBits(motor));
  // The answer goes to global byte 0, the one byte reserved in the header.
  c.GV0(0);
  return c;
}

Ev3Command ToneCommand(int32_t frequencyHz, int32_t durationMs) {
  Ev3Command c = NoReply();
  c.AddOpCode(opSOUND);
  c.LC0(kTone);
  c.LC1(kSoundVolume);
  // Frequency and duration must each fit 16 bits; a tone longer than 32767 ms is recorded as a
  // problem.
  c.LC2(frequencyHz);
  c.LC2(durationMs);
  return c;
}

Ev3Command SoundFileCommand(std::string_view name) {
  Ev3Command c = NoReply();
  c.AddOpCode(opSOUND);
  c.LC0(kPlay);
  c.LC1(kSoundVolume);
  c.LCS(name);
  return c;
}

Ev3Command LedCommand(int32_t pattern) {
  Ev3Command c = NoReply();
  c.AddOpCode(opUI_WRITE);
  c.LC0(kLed);
  // Replaced before encoding, so a wrong pattern turns the light off and records no problem.
  c.LC0(pattern >= 0 && pattern < kLedPatterns ? pattern : 0);
  return c;
}

Ev3Command RunScreenCommand() {
  Ev3Command c = NoReply();
  c.AddOpCode(opUI_WRITE);
  c.LC0(kInitRun);
  return c;
}

Ev3Command KeepAliveCommand() {
  Ev3Command c = NoReply();
  c.AddOpCode(opKEEP_ALIVE);
  c.LC1(kKeepAliveMinutes);
  return c;
}

Ev3Command ReadSensorCommand(int32_t port, int32_t type, int32_t mode) {
  Ev3Command c;
  c.AddHeaderReply(4, 0);
  c.AddOpCode(opINPUT_READSI);
  c.LC0(kLayer);
  c.LC0(port);
  c.LC1(type);
  c.LC1(mode);
  c.GV0(0);
  return c;
}

Ev3Command BatteryCommand() {
  Ev3Command c;
  c.AddHeaderReply(4, 0);
  c.AddOpCode(opUI_READ);
  c.LC0(kGetVbatt);
  c.GV0(0);
  return c;
}

Ev3Command SensorNameCommand(int32_t port) {
  Ev3Command c;
  c.AddHeaderReply(kNameBytes, 0);
  c.AddOpCode(opINPUT_DEVICE);
  c.LC0(kGetName);
  c.LC0(kLayer);
  c.LC0(port);
  // The same constant as in the header, so the text length asked for equals the space reserved for
  // it.
  c.LC0(kNameBytes);
  c.GV0(0);
  return c;
}

Ev3Command I2CReadCommand(int32_t layer, int32_t port, int32_t firstLength, uint32_t firstData, int32_t secondLength,
                          uint32_t secondData, int32_t readLength) {
  // Three array handles in the local area: first write, second write, read.
  constexpr int32_t kFirst = 0, kSecond = 2, kRead = 4;
  Ev3Command c;
  // The six local bytes are three handles of two bytes each, at offsets 0, 2 and 4.
  c.AddHeaderReply(2, 6);
  CreateAndFill(c, kFirst, firstLength, firstData);
  CreateAndFill(c, kSecond, secondLength, secondData);
  c.AddOpCode(opARRAY);
  c.LC0(kArrayCreate8);
  c.LC0(readLength);
  c.LV0(kRead);
  // The first transfer only writes, with read length 0; the second writes and then fetches
  // readLength bytes into the read array.
  Transfer(c, layer, port, firstLength, kFirst, 0, kRead);
  Transfer(c, layer, port, secondLength, kSecond, readLength, kRead);
  c.AddOpCode(opARRAY_READ);
  c.LV0(kRead);
  // Element 0 of the read array, copied to global byte 0.
  c.LC4(0);
  c.GV0(0);
  // Free the arrays in the same command, so nothing stays allocated on the brick.
  for (int32_t handle : {kFirst, kSecond, kRead}) {
    c.AddOpCode(opARRAY);
    c.LC0(kArrayDelete);
    c.LV0(handle);
  }
  return c;
}

}  // namespace EV3
