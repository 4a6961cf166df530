/*
 * Builds the ASCII messages that drive motors through the program on the brick, and judges its
 * answer to a ready query. A message starts with an opcode digit and a clamped port digit; the
 * number fields are padded to a fixed width, so out-of-range arguments still give the full length.
 */
#include "boards/mindstorms/nxt_motorcontrol.h"

#include <algorithm>

#include "boards/mindstorms/nxt_telegram.h"

namespace nxt {
namespace {

// Fills from the right over zeros, so 45 in width 3 gives "045"; digits beyond the width are lost
// from the front.
std::string Digits(int32_t value, int width) {
  std::string out(static_cast<size_t>(width), '0');
  for (int at = width - 1; at >= 0 && value > 0; --at, value /= 10) out[at] = static_cast<char>('0' + value % 10);
  return out;
}

char PortDigit(int32_t port) { return static_cast<char>('0' + std::clamp<int32_t>(port, 0, kRobotPort)); }

}  // namespace

std::string PowerField(int32_t power, bool backwards) {
  const int32_t p = std::clamp<int32_t>(power, 0, 100);
  return Digits(backwards && p > 0 ? p + 100 : p, 3);
}

std::string DegreeField(int32_t degrees) {
  if (degrees < 0) return Digits(1, 6);
  return Digits(std::min(degrees, kMaxDegrees), 6);
}

std::string RunMessage(int32_t port, bool on, int32_t power, bool backwards) {
  return std::string("4") + PortDigit(port) + (on ? PowerField(power, backwards) : "000") + "000000" + "1";
}

std::string MoveMessage(int32_t port, int32_t power, bool backwards, int32_t degrees) {
  return std::string("1") + PortDigit(port) + PowerField(power, backwards) + DegreeField(degrees) + "2";
}

std::string ReadyQuery(int32_t port) { return std::string("3") + PortDigit(port); }

bool ReadyAnswer(std::string_view reply) {
  // 0-1 length, 2 marker, 3 opcode, 4 status, 5 inbox, 6 message size, 7.. message.
  const auto size = ByteAt(reply, 6);
  const auto second = ByteAt(reply, 8);
  // A reply too short to hold these bytes counts as not ready.
  return size && *size >= 2 && second && *second == '1';
}

}  // namespace nxt
