/*
 * Builds the byte frames for the hub's motors, light, sounder and sensor inputs, and turns notes
 * and colour words into the numbers those frames carry. The functions keep no state: the outputs
 * code picks a frequency or colour index, packs it here and writes the result. Numbers wider than
 * a byte go out low byte first through the two Put helpers.
 */
#include "boards/ble_hubs/wedo2_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/text.h"

namespace WeDo2 {
namespace {

constexpr uint8_t kAdServiceData = 0x16;
// The length is given because the data holds zero bytes; without it the view would end after the
// first two.
constexpr std::string_view kHubServiceData{"\x23\x15\x00\x00\x00\x00\x00\x00", 8};
constexpr uint8_t kSounderPort = 5;
constexpr uint8_t kLightPort = 6;
constexpr uint8_t kCmdMotorPower = 1;
constexpr uint8_t kCmdTone = 2;
constexpr uint8_t kCmdLightIndex = 4;
constexpr uint8_t kCmdInputFormat = 1;
constexpr uint8_t kInputWrite = 2;
constexpr uint8_t kCmdValueRequest = 0;
constexpr uint8_t kValueRequestRead = 1;
constexpr uint8_t kUnitSi = 2;
constexpr uint8_t kNotifyOn = 1;
constexpr uint8_t kMotorOffByte = 127;

char Byte(int32_t v) { return static_cast<char>(v & 0xFF); }

void PutU16le(std::string& out, int32_t v) {
  out += Byte(v);
  out += Byte(v >> 8);
}

void PutU32le(std::string& out, uint32_t v) {
  // An interval of 30 becomes 1E 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) out += Byte(static_cast<int32_t>(v >> shift));
}

struct Note {
  const char* name;
  const char* other;  // the same pitch by its other name, or ""
  double hz;  // in octave 0
};
constexpr std::array<Note, 12> kNotes{{
    {"C", "", 16.351},
    {"C#", "Db", 17.324},
    {"D", "", 18.354},
    {"D#", "Eb", 19.445},
    {"E", "", 20.601},
    {"F", "", 21.827},
    {"F#", "Gb", 23.124},
    {"G", "", 24.499},
    {"G#", "Ab", 25.956},
    {"A", "", 27.5},
    {"A#", "Bb", 29.135},
    {"B", "", 30.868},
}};

constexpr std::array<const char*, 11> kColours{"off",   "pink",   "purple", "blue", "sky blue", "teal",
                                               "green", "yellow", "orange", "red",  "white"};
constexpr int32_t kColourOfUnknownWord = 4;

}  // namespace

bool IsHubAdvertisement(const ble::AdStructure& s) { return s.type == kAdServiceData && s.data == kHubServiceData; }

uint8_t getMotorsGetSpeedByte(bool on, int32_t speed, int32_t direction) {
  if (!on) return kMotorOffByte;
  // The clamp also keeps a running motor off the off byte: forward gives 0..100, backward 156..255
  // or 0, so 127 is never a speed.
  const int32_t s = std::clamp(speed, 0, 100);
  // Speed 30 backward gives 256 - 30 = 226; the remainder turns 256 into 0 for speed 0.
  return static_cast<uint8_t>(direction < 0 ? (256 - s) % 256 : s);
}

std::string MotorFrame(uint8_t port, uint8_t speedByte) {
  std::string out;
  out += Byte(port);
  out += Byte(kCmdMotorPower);
  out += Byte(1);
  out += Byte(speedByte);
  return out;
}

std::string LightFrame(int32_t colourIndex) {
  std::string out;
  out += Byte(kLightPort);
  out += Byte(kCmdLightIndex);
  out += Byte(1);
  out += Byte(colourIndex);
  return out;
}

std::string ToneFrame(int32_t hz, int32_t ms) {
  std::string out;
  out += Byte(kSounderPort);
  out += Byte(kCmdTone);
  out += Byte(4);
  // PutU16le keeps the low 16 bits only, so an unclamped 70000 would go out as 4464.
  PutU16le(out, std::clamp(hz, 0, 0xFFFF));
  PutU16le(out, std::clamp(ms, 0, 0xFFFF));
  return out;
}

std::string InputFormat(uint8_t port, uint8_t deviceType, uint8_t mode, uint32_t interval) {
  std::string out;
  out += Byte(kCmdInputFormat);
  out += Byte(kInputWrite);
  out += Byte(port);
  out += Byte(deviceType);
  out += Byte(mode);
  PutU32le(out, interval);
  out += Byte(kUnitSi);
  out += Byte(kNotifyOn);
  return out;
}

std::string ValueRequest(uint8_t port) {
  std::string out;
  out += Byte(kCmdValueRequest);
  out += Byte(kValueRequestRead);
  out += Byte(port);
  return out;
}

int32_t NoteFrequency(const std::string& note, const std::string& octave) {
  double base = 0;
  // A name that matches no entry leaves base at 0, and the result is then 0 Hz.
  for (const Note& n : kNotes)
    if (platform::TextEquals(note, n.name) || (*n.other && platform::TextEquals(note, n.other))) base = n.hz;
  // Exactly one digit from 0 to 8 passes, which also bounds the shift below.
  if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') return 0;
  // Each octave doubles the pitch: "A" in octave "4" is 27.5 x 16 = 440, and "C" is 261.616, cut
  // to 261.
  return static_cast<int32_t>(std::floor(base * (1 << (octave[0] - '0'))));
}

// In real numbers throughout: a note number far outside the keyboard gives 0
// or the largest frequency, never an overflow.
int32_t MidiFrequency(int32_t note) {
  // Twelve notes make a factor of two: note 69 gives 440 Hz and note 81 gives 880 Hz.
  return platform::ToInt32(440.0 * std::pow(2.0, (static_cast<double>(note) - 69) / 12.0));
}

int32_t ColourIndex(const std::string& word, const std::function<int32_t(int32_t, int32_t)>& inRange) {
  if (platform::TextEquals(word, "random")) return inRange(1, 10);
  // The path may carry the blank still percent-encoded; this is the same index that "sky blue" has
  // in the table.
  if (platform::TextEquals(word, "sky%20blue")) return 4;
  for (size_t i = 0; i < kColours.size(); ++i)
    if (platform::TextEquals(word, kColours[i])) return static_cast<int32_t>(i);
  return kColourOfUnknownWord;
}

std::string ColourName(int32_t index) {
  // Guards the array access. Hub::setLed relies on the empty name to recognise an index outside
  // the table.
  if (index < 0 || index >= static_cast<int32_t>(kColours.size())) return "";
  return kColours[index];
}

}  // namespace WeDo2
