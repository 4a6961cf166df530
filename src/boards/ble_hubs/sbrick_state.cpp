/*
 * Keeps the motor and LED state that the editor's commands change and carries it to the device in
 * output passes. ApplyCommand changes the state through the State methods, setLed raising its own
 * pending flag and requesting a pass. writeOutputs later takes the flags, builds the bytes from
 * the state as it stands, and writes them. PollAnswer and PanelText only format text and leave the
 * state alone.
 */
#include "boards/ble_hubs/sbrick_state.h"

#include <utility>

#include "boards/ble_hubs/sbrick_frames.h"
#include "bridge/path_element.h"
#include "platform/text.h"

namespace SBrick {

void State::setLed(int32_t mode) {
  LEDstatus = mode == 1 ? "flashing" : "green";
  LEDmode = mode;
  LEDpending = true;
  RequestPass();
}

void State::Reset_All() {
  setAllMotorsOff();
  setLed(0);
  BleMotors::Reset(motors);
}

void State::StopTimedBlock(const std::string& motorDescription) {
  BleMotors::SwitchOff(motors, motorDescription);
  setMotors();
}

std::optional<BleMotors::TimedBlock> ApplyCommand(State& state, const std::vector<std::string>& path,
                                                  const BleMotors::ToEnglish& toEnglish) {
  const std::string& command = HandleScratch::PathElement(path, 1);
  if (platform::TextEquals(command, "reset_all")) {
    state.Reset_All();
    return std::nullopt;
  }
  // Any word but "flashing" selects green, a missing or unknown one included.
  if (platform::TextEquals(command, "setLED")) {
    state.setLed(platform::TextEquals(toEnglish(HandleScratch::PathElement(path, 2)), "flashing") ? 1 : 0);
    return std::nullopt;
  }
  BleMotors::MotorCommand motor = BleMotors::ApplyMotorCommand(state.motors, path, toEnglish);
  if (motor.taken) state.setMotors();
  return motor.timed;
}

void writeOutputs(State& state, BleBoards::PassLink& link) {
  // Taken before the first write: a command that comes while a write waits
  // raises its flag again and reaches the device in the next pass.
  const bool motors = std::exchange(state.motorPending, false);
  const bool led = std::exchange(state.LEDpending, false);
  // Both commands are built here so that they belong to the flags just taken, not to a change made
  // during a write.
  const std::string drive = QuickDriveBytes(state.motors);
  const std::string ledCommand = LedCommand(state.LEDmode);

  if (!link.IsConnected()) {
    // Merged with |= because a flag raised again in the meantime must not be cleared.
    state.motorPending |= motors;
    state.LEDpending |= led;
    return;
  }
  // Sent on every pass, changed or not: the device's watchdog stops the
  // channels when the drive bytes stop coming.
  link.WriteWithResponse(kQuickDriveUuid, drive);
  if (led) {
    // The first write can outlast the link. Only the LED flag goes back, as the drive bytes have
    // had their turn.
    if (!link.IsConnected()) {
      state.LEDpending = true;
      return;
    }
    link.WriteWithResponse(kRemoteControlUuid, ledCommand);
  }
  // A pass that merely repeats the drive bytes leaves the panel alone.
  if (motors || led) link.UpdatePanel();
}

std::string PollAnswer(const std::string& busy, const std::string& statusLine) {
  std::string out;
  if (!busy.empty()) out += "_busy" + busy + "\r\n";
  out += statusLine + "\r\n";
  return out;
}

std::string PanelText(const State& state) {
  static const char* const kNames[] = {"Motor A", "Motor B", "Motor C", "Motor D"};
  std::string out;
  for (size_t i = 0; i < 4; ++i) {
    const BleMotors::Channel& c = state.motors[i];
    out += std::string(kNames[i]) + "\t" + (c.on ? std::to_string(c.speed) : "off") + "\n";
  }
  out += "LED     \t" + state.LEDstatus + "\n";
  return out;
}

}  // namespace SBrick
