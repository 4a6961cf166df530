#pragma once
// The messages of MotorControl22, the program on the brick that moves motors
// by exact degree counts. Each is ASCII text that travels in a MESSAGEWRITE
// to inbox 1; the answer to a ready query comes back through MESSAGEREAD
// from remote inbox 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace nxt {

constexpr uint8_t kMotorControlInbox = 1;
constexpr uint8_t kMotorControlOutbox = 0;
constexpr const char* kMotorControlProgram = "MotorControl22.rxe";

// The port digit's own value for motors A and B driven together.
constexpr int32_t kRobotPort = 3;
// The degree field has six digits.
constexpr int32_t kMaxDegrees = 999999;

// Three digits: the power limited to 0..100, plus 100 backwards. Power 0 is
// "000" either way: "100" would run the motor forwards at full power.
std::string PowerField(int32_t power, bool backwards);
// Six digits; a negative count is sent as 1, one above the field's reach as
// its largest value.
std::string DegreeField(int32_t degrees);

// Runs (or, while off, stops) one motor: "4", port digit, power, "000000", "1".
std::string RunMessage(int32_t port, bool on, int32_t power, bool backwards);
// Turns a motor (or with port 3 motors A and B) by a number of degrees:
// "1", port digit, power, degrees, "2".
std::string MoveMessage(int32_t port, int32_t power, bool backwards, int32_t degrees);
// "3", port digit: asks whether the motor has finished its move.
std::string ReadyQuery(int32_t port);

// The MESSAGEREAD reply says the motor is ready: its message holds at least
// two characters and the second is "1". An empty inbox is no answer.
bool ReadyAnswer(std::string_view messageReadReply);

}  // namespace nxt
