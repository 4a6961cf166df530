/*
 * Each command function brings its values into range, splits two-byte ones high byte first and
 * passes them through Of to Build, which adds the header and the checksum.
 */
#include "boards/sphero/sphero_packet.h"

#include <algorithm>

namespace SpheroPacket {
namespace {

// For heading 300 the high byte is 1 and the low byte 44, as 256 + 44 is 300.
int32_t HighByte(int32_t v) { return v >> 8 & 0xFF; }
int32_t LowByte(int32_t v) { return v & 0xFF; }

std::string Of(const Command& c, const std::vector<int32_t>& data) { return Build(kDeviceId, c.cid, c.seq, data); }

}  // namespace

std::string Build(int32_t did, int32_t cid, int32_t seq, const std::vector<int32_t>& data) {
  const int32_t dlen = static_cast<int32_t>(data.size()) + 1;
  std::string out;
  out += static_cast<char>(kSop1);
  out += static_cast<char>(kSop2);
  // The two start bytes stay out of the sum. For the back LED on it is 2 + 33 + 4 + 2 + 255 = 296,
  // whose low byte 0x28 gives the checksum 0xD7.
  uint32_t sum = 0;
  for (int32_t field : {did, cid, seq, dlen}) {
    out += static_cast<char>(LowByte(field));
    sum += static_cast<uint32_t>(LowByte(field));
  }
  for (int32_t value : data) {
    out += static_cast<char>(LowByte(value));
    sum += static_cast<uint32_t>(LowByte(value));
  }
  out += static_cast<char>((sum & 0xFF) ^ 0xFF);
  return out;
}

int32_t Speed(int32_t speed) { return std::clamp(speed, 0, kMaxSpeed); }
// The remainder keeps the sign of a negative angle, so a full circle is added and the remainder
// taken again: -90 becomes 270, and 450 becomes 90.
int32_t Heading(int32_t degrees) { return (degrees % kFullCircle + kFullCircle) % kFullCircle; }
int32_t Colour(int32_t component) { return std::clamp(component, 0, kMaxColour); }
int32_t MotionTimeoutMs(int32_t ms) { return std::clamp(ms, 0, kMaxMotionTimeoutMs); }

std::string Roll(int32_t heading, int32_t speed) {
  const int32_t h = Heading(heading);
  // The last byte is the robot's "go" state: 1 rolls (or turns at speed 0).
  return Of(kRoll, {Speed(speed), HighByte(h), LowByte(h), 1});
}

std::string Rgb(int32_t r, int32_t g, int32_t b) {
  // The last byte asks the robot to keep the colour as its user colour.
  return Of(kRgbLed, {Colour(r), Colour(g), Colour(b), 255});
}

std::string BackLed(bool on) { return Of(kBackLed, {on ? kBackLedOn : kBackLedOff}); }

std::string MotionTimeout(int32_t ms) {
  const int32_t t = MotionTimeoutMs(ms);
  return Of(kMotionTimeout, {HighByte(t), LowByte(t)});
}

std::string SetHeadingZero() { return Of(kSetHeading, {0, 0}); }

}  // namespace SpheroPacket
