#pragma once
// The direct commands the EV3 module sends, each built in a fresh command
// from the brick's published opcodes. Pure: the caller writes the bytes and
// reads the reply.
#include <cstdint>
#include <string_view>

#include "boards/mindstorms/ev3_bytecode.h"

namespace EV3 {

// Opcodes and sub-codes of the EV3 firmware.
constexpr int32_t opUI_READ = 0x81, opUI_WRITE = 0x82, opKEEP_ALIVE = 0x90, opSOUND = 0x94;
constexpr int32_t opINPUT_DEVICE = 0x99, opINPUT_READSI = 0x9D;
constexpr int32_t opOUTPUT_STOP = 0xA3, opOUTPUT_POWER = 0xA4, opOUTPUT_START = 0xA6, opOUTPUT_TEST = 0xA9;
constexpr int32_t opOUTPUT_STEP_POWER = 0xAC, opARRAY = 0xC1, opARRAY_READ = 0xC3;
constexpr int32_t kGetVbatt = 1;  // opUI_READ
constexpr int32_t kInitRun = 25, kLed = 27;  // opUI_WRITE
constexpr int32_t kTone = 1, kPlay = 2;  // opSOUND
constexpr int32_t kSetup = 9, kGetName = 21;  // opINPUT_DEVICE
constexpr int32_t kArrayDelete = 0, kArrayCreate8 = 1, kArrayInit8 = 8;  // opARRAY

constexpr int32_t kRobotPort = 4;  // a degree move of motors A and B together
constexpr int32_t kAllMotors = 0x0F;
constexpr int32_t kSoundVolume = 100;
constexpr int32_t kKeepAliveMinutes = 5;
constexpr int kNameBytes = 12;  // global bytes asked for a device name

// Power as it is sent: the stored power kept within 0..100, negated for a
// motor that runs backwards.
int32_t SignedPower(int32_t power, bool backwards);

// Set the power and start motor 0..3, or stop it with the brake.
Ev3Command MotorCommand(int motor, bool on, int32_t power, int32_t direction);
// Every output off, with the brake: the last word to a brick we leave.
Ev3Command StopAllCommand();

struct StepMove {
  Ev3Command command;
  int polledMotor = 0;  // the motor whose readiness tells that the move ended
};
// A degree move of one motor (port 0..3) or of the robot (port 4); power is
// the stored power of that motor, of motor A for the robot.
StepMove StepsCommand(int32_t port, int32_t direction, int32_t degrees, int32_t power);
// Asks whether the motor is still busy; the flag comes back in global byte 0.
Ev3Command ReadyPollCommand(int32_t motor);

Ev3Command ToneCommand(int32_t frequencyHz, int32_t durationMs);
Ev3Command SoundFileCommand(std::string_view name);
Ev3Command LedCommand(int32_t pattern);  // outside 0..9: off
Ev3Command RunScreenCommand();
Ev3Command KeepAliveCommand();

// Sensor queries; each asks for a reply.
Ev3Command ReadSensorCommand(int32_t port, int32_t type, int32_t mode);  // a float in global bytes 0-3
Ev3Command BatteryCommand();  // volts, a float in global bytes 0-3
Ev3Command SensorNameCommand(int32_t port);  // text in global bytes 0-11
// An I2C transfer by a small program on the brick: write the first buffer,
// then the second, read readLength bytes; the first byte read comes back in
// global byte 0. The data words hold the bytes to write from the most
// significant byte down.
Ev3Command I2CReadCommand(int32_t layer, int32_t port, int32_t firstLength, uint32_t firstData, int32_t secondLength,
                          uint32_t secondData, int32_t readLength);

}  // namespace EV3
