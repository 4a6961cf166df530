#pragma once
// The SBrick board without its link: the state the editor's commands change,
// the output pass that carries it to the device, the poll answer and the
// live panel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boards/ble_hubs/board_pass_link.h"
#include "boards/ble_hubs/motor_channels.h"

namespace SBrick {

struct State : BleMotors::MotorBoard {
  int32_t LEDmode = 0;  // 0 green, 1 flashing
  std::string LEDstatus = "green";
  bool LEDpending = false;

  void setLed(int32_t mode);
  // All channels off at power 100 going forward, LED green.
  void Reset_All();
  // The end of a timed block: the named channel, or all four, off.
  void StopTimedBlock(const std::string& motorDescription);
};

// Every command but "poll": "reset_all", the motor commands and "setLED".
// A "motorOnFor" gives the timed block to start.
std::optional<BleMotors::TimedBlock> ApplyCommand(State& state, const std::vector<std::string>& path,
                                                  const BleMotors::ToEnglish& toEnglish);

// One output pass, once the link frame let it run: the quick-drive bytes on
// every pass, the LED command when it is pending. What a pass takes is no
// longer pending; a pass cut short by a lost link gives back what it has not
// written.
void writeOutputs(State& state, BleBoards::PassLink& link);

// "_busy" + busy when a timed block runs, then statusLine; CR LF line ends.
std::string PollAnswer(const std::string& busy, const std::string& statusLine);

// "Motor A" TAB power or "off" for each channel, then "LED     " TAB status;
// each line ends in LF.
std::string PanelText(const State& state);

}  // namespace SBrick
