#pragma once
// The four motor channels A to D that the SBrick and the WeDo 2.0 hub keep,
// and the editor's motor commands, which both boards answer alike. Only state
// changes here; the boards' output passes carry them to the devices.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace BleMotors {

struct Channel {
  bool on = false;
  int32_t speed = 0;  // percent as the editor gave it; each board clamps when it makes its byte
  int32_t dir = 0;  // below 0 reverse, otherwise forward
};
using Channels = std::array<Channel, 4>;  // A, B, C, D

// The motor side of a board's state: the channels, whether they wait for the
// next output pass, and the hook that asks for one.
struct MotorBoard {
  Channels motors;  // A..D
  bool motorPending = false;  // the channels changed since the last pass
  // Asks for an output pass at the next poll tick; every change calls it.
  std::function<void()> requestPass;

  void setMotors();
  void setAllMotorsOn();
  void setAllMotorsOff();

 protected:
  void RequestPass() const {
    if (requestPass) requestPass();
  }
};

// 0..3 for "motor A".."motor D" (any letter case); nothing for every other
// word, which addresses all four channels.
std::optional<size_t> ChannelOfWord(const std::string& motorWord);

// Off, speed 100, forward: the state after the editor's stop.
void Reset(Channels& channels);
void SwitchAll(Channels& channels, bool on);
// The end of a timed block: the named channel, or all four, off.
void SwitchOff(Channels& channels, const std::string& motorWord);

// A timed block to start once the command has been taken: the output's
// English word, the seconds as the editor sent them (the timed-block thread
// keeps their fraction), the editor's job id.
struct TimedBlock {
  std::string description;
  std::string seconds;
  std::string jobId;
};

// Menu words arrive in the user's language; the boards pass Foreign::ForeignToEnglish.
using ToEnglish = std::function<std::string(const std::string&)>;

struct MotorCommand {
  bool taken = false;  // the command was one of the motor commands
  std::optional<TimedBlock> timed;  // "motorOnFor" only
};

// "motorOnFor" (job id, motor, seconds), "motorOn" (motor), "motorOff"
// (motor), "startMotorPower" (motor, power) and "setMotorDirection" (motor,
// direction word). A missing path element reads as empty text. The caller
// requests its motor pass whenever taken is true.
MotorCommand ApplyMotorCommand(Channels& channels, const std::vector<std::string>& path, const ToEnglish& toEnglish);

}  // namespace BleMotors
