#pragma once
// What the WeDo 2.0 hub takes over its two command characteristics: motor,
// light and tone frames on the output one, sensor set-ups and value requests
// on the input one; and the hub's GATT facts the board relies on.
#include <cstdint>
#include <functional>
#include <string>

#include "bluetooth/advertising_data.h"

namespace WeDo2 {

constexpr const char* kAttachedDevicesUuid = "00001527-1212-efde-1523-785feabcd123";
constexpr const char* kSensorValuesUuid = "00001560-1212-efde-1523-785feabcd123";
constexpr const char* kButtonUuid = "00001526-1212-efde-1523-785feabcd123";
constexpr const char* kOutputCommandUuid = "00001565-1212-efde-1523-785feabcd123";
constexpr const char* kInputCommandUuid = "00001563-1212-efde-1523-785feabcd123";

// The hub's value handles of the three notifying characteristics: its
// notifications are told apart by these alone.
constexpr int32_t kButtonHandle = 17;
constexpr int32_t kAttachedDevicesHandle = 21;
constexpr int32_t kSensorValuesHandle = 50;

// The hub's mark in a scan: service data of exactly 23 15 00 00 00 00 00 00.
bool IsHubAdvertisement(const ble::AdStructure& s);
// The name the chooser lists a hub by.
constexpr const char* kHubName = "WeDo 2.0";

// Hub ports: 1 and 2 the device sockets (shown as A and B), 3 the current
// and 4 the voltage input, 5 the sounder, 6 the light.
constexpr uint8_t kCurrentPort = 3;
constexpr uint8_t kVoltagePort = 4;

// 127 for a motor that is off; otherwise the speed clamped to 0..100, as a
// two's complement of minus the speed when the direction is below 0.
uint8_t getMotorsGetSpeedByte(bool on, int32_t speed, int32_t direction);

// port 01 01 speed: port 1 motor A, port 2 motor B.
std::string MotorFrame(uint8_t port, uint8_t speedByte);
// 06 04 01 m: the light's colour index.
std::string LightFrame(int32_t colourIndex);
// 05 02 04, frequency and duration (16 bits each, low byte first). Both are
// clamped to 0..65535: a note too high plays the hub's highest pitch, not a
// wrapped low one, and a long tone plays as long as the hub can, not shorter.
std::string ToneFrame(int32_t hz, int32_t ms);

// 01 02 port type mode, the interval (32 bits, low byte first), unit 02,
// notifications on 01.
std::string InputFormat(uint8_t port, uint8_t deviceType, uint8_t mode, uint32_t interval);
// 00 01 port: asks the hub for the port's value now.
std::string ValueRequest(uint8_t port);

// The tone of a note name ("C", "C#" or "Db", ... "B") in octave "0".."8",
// rounded down to whole hertz; 0 for a name or octave outside these.
int32_t NoteFrequency(const std::string& note, const std::string& octave);
// 440 Hz x 2^((n - 69) / 12) for the MIDI note number n.
int32_t MidiFrequency(int32_t note);

// Colour index 0..10 of a colour word; "random" gives an index from 1 to 10
// (never off) from inRange(1, 10); any other word gives 4.
int32_t ColourIndex(const std::string& word, const std::function<int32_t(int32_t, int32_t)>& inRange);
// The English name of an index; "" outside 0..10.
std::string ColourName(int32_t index);

}  // namespace WeDo2
