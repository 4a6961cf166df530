#pragma once
// The Sphero command packet: the one message the program sends to the Sphero,
// the Ollie and the BB-8, whatever carries it (a serial port or a BLE
// characteristic). Pure byte building: no port, no Qt, no timer.
//
//   FF FF DID CID SEQ DLEN data... CHK
//
// DLEN counts the data bytes and the checksum; CHK is the complement of the
// low byte of DID + CID + SEQ + DLEN + data. The program only sends and never
// reads the robot's answers, so SEQ is a fixed number per command.
#include <cstdint>
#include <string>
#include <vector>

namespace SpheroPacket {

constexpr uint8_t kSop1 = 0xFF;
// Answer wanted and the robot's inactivity timer reset: the robot's own
// client habit, though the program never waits for the answer.
constexpr uint8_t kSop2 = 0xFF;
constexpr int32_t kDeviceId = 2;  // the robot's own command set
constexpr size_t kHeaderSize = 6;  // SOP1, SOP2, DID, CID, SEQ, DLEN

struct Command {
  int32_t cid;
  int32_t seq;
};
constexpr Command kSetHeading{0x01, 0};
constexpr Command kRgbLed{0x20, 1};
constexpr Command kBackLed{0x21, 4};
constexpr Command kRoll{0x30, 0};
constexpr Command kMotionTimeout{0x34, 5};

constexpr int32_t kMaxSpeed = 255;
constexpr int32_t kFullCircle = 360;
constexpr int32_t kMaxColour = 255;
constexpr int32_t kMaxMotionTimeoutMs = 65535;  // two bytes on the wire
constexpr int32_t kBackLedOn = 255;
constexpr int32_t kBackLedOff = 0;

// One packet; each data value goes on the wire as its low 8 bits, as do DID,
// CID and SEQ. Callers bring their values into range first (below).
std::string Build(int32_t did, int32_t cid, int32_t seq, const std::vector<int32_t>& data);

// The robot's ranges. A value outside them is brought in rather than left to
// wrap: speed -1 would otherwise roll at full speed.
int32_t Speed(int32_t speed);  // 0..255
int32_t Heading(int32_t degrees);  // 0..359, taken modulo 360 (-90 is 270)
int32_t Colour(int32_t component);  // 0..255
int32_t MotionTimeoutMs(int32_t ms);  // 0..65535

// The commands, with the range rules applied.
std::string Roll(int32_t heading, int32_t speed);  // speed 0 turns on the spot
std::string Rgb(int32_t r, int32_t g, int32_t b);
std::string BackLed(bool on);
std::string MotionTimeout(int32_t ms);
// The robot takes the direction it faces now as heading 0.
std::string SetHeadingZero();

}  // namespace SpheroPacket
