/*
 * Turns the editor's motor commands into changes of the four channel records. ApplyMotorCommand
 * translates the menu words, and ForChosen applies the change to the channel ChannelOfWord finds,
 * or to all four when it finds none. SwitchOff takes the same route with a timed block's stored
 * word, so the block ends on the channels it began on. ApplyMotorCommand does not mark the
 * channels as pending; the caller does that through setMotors.
 */
#include "boards/ble_hubs/motor_channels.h"

#include "bridge/path_element.h"
#include "platform/text.h"

namespace BleMotors {
namespace {

using HandleScratch::PathElement;
using platform::TextEquals;

template <typename F>
void ForChosen(Channels& channels, const std::string& motorWord, F&& act) {
  if (const auto one = ChannelOfWord(motorWord)) {
    act(channels[*one]);
    return;
  }
  for (Channel& c : channels) act(c);
}

// A word outside the four keeps the direction as it is.
int32_t NewDirection(const std::string& word, int32_t current) {
  if (TextEquals(word, "this way")) return 1;
  if (TextEquals(word, "that way")) return -1;
  if (TextEquals(word, "reverse") || TextEquals(word, "other way")) return current > 0 ? -1 : 1;
  return current;
}

}  // namespace

std::optional<size_t> ChannelOfWord(const std::string& motorWord) {
  static const char* const kNames[] = {"motor A", "motor B", "motor C", "motor D"};
  for (size_t i = 0; i < 4; ++i)
    if (TextEquals(motorWord, kNames[i])) return i;
  return std::nullopt;
}

void MotorBoard::setMotors() {
  // Set before the request, so that the pass finds the change marked whenever it runs.
  motorPending = true;
  RequestPass();
}

void MotorBoard::setAllMotorsOn() {
  SwitchAll(motors, true);
  setMotors();
}

void MotorBoard::setAllMotorsOff() {
  SwitchAll(motors, false);
  setMotors();
}

void Reset(Channels& channels) {
  // Speed 100 instead of the field's default 0: "motorOn" leaves the speed alone, so after a reset
  // it runs the motor at full power.
  for (Channel& c : channels) c = Channel{false, 100, 1};
}

void SwitchAll(Channels& channels, bool on) {
  for (Channel& c : channels) c.on = on;
}

void SwitchOff(Channels& channels, const std::string& motorWord) {
  ForChosen(channels, motorWord, [](Channel& c) { c.on = false; });
}

MotorCommand ApplyMotorCommand(Channels& channels, const std::vector<std::string>& path, const ToEnglish& toEnglish) {
  const std::string& command = PathElement(path, 1);
  const auto word = [&](size_t index) { return toEnglish(PathElement(path, index)); };
  MotorCommand result;
  result.taken = true;
  if (TextEquals(command, "motorOnFor")) {
    const std::string motorWord = word(3);
    ForChosen(channels, motorWord, [](Channel& c) { c.on = true; });
    // Keeps the translated word, because SwitchOff later compares it with the English channel
    // names.
    result.timed = TimedBlock{motorWord, PathElement(path, 4), PathElement(path, 2)};
  } else if (TextEquals(command, "motorOn")) {
    ForChosen(channels, word(2), [](Channel& c) { c.on = true; });
  } else if (TextEquals(command, "motorOff")) {
    ForChosen(channels, word(2), [](Channel& c) { c.on = false; });
  } else if (TextEquals(command, "startMotorPower")) {
    const int32_t power = platform::ToInt32(PathElement(path, 3));
    ForChosen(channels, word(2), [&](Channel& c) {
      c.speed = power;
      c.on = true;
    });
  } else if (TextEquals(command, "setMotorDirection")) {
    const std::string directionWord = word(3);
    // Each channel's own direction is passed in, so "reverse" on all four flips them one by one: 1
    // and -1 become -1 and 1.
    ForChosen(channels, word(2), [&](Channel& c) { c.dir = NewDirection(directionWord, c.dir); });
  } else {
    result.taken = false;
  }
  return result;
}

}  // namespace BleMotors
