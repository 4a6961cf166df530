#pragma once
// The WeDo 2.0 board without its link: the output state that the editor's
// commands change, the hub's sensor state beside it, and the output pass that
// writes what is pending to the hub.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boards/ble_hubs/board_pass_link.h"
#include "boards/ble_hubs/motor_channels.h"
#include "boards/ble_hubs/wedo2_sensors.h"

namespace WeDo2 {

// Motors A..D; only A and B reach the hub.
struct Hub : BleMotors::MotorBoard {
  int32_t LEDmode = 0;  // colour index 0..10
  std::string LEDstatus;  // its English name
  bool LEDPending = false;
  std::string noteData;  // the whole tone frame
  bool notePending = false;
  Sensors sensors;

  // An index outside 0..10 selects 3, blue.
  void setLed(int32_t colourIndex);
  void setNote(const std::string& note, const std::string& octave, int32_t ms);
  void setNoteScratch(int32_t midiNote, int32_t ms);
  // Motors off at speed 100 going forward, light blue, readings " 0".
  void Reset_All();
  // The end of a timed block: "sound" switches nothing off (the tone carries
  // its own length), a motor word its channel, any other word all four.
  void StopTimedBlock(const std::string& description);
};

struct CommandEnv {
  BleMotors::ToEnglish toEnglish;  // menu words to English
  std::function<int32_t(int32_t, int32_t)> inRange;  // a random whole number between both bounds
};

// Every command but "poll". A timed motor block or tone gives the block to
// start; a missing path element reads as empty text.
std::optional<BleMotors::TimedBlock> ApplyCommand(Hub& hub, const std::vector<std::string>& path,
                                                  const CommandEnv& env);

// One output pass, once the link frame let it run: motor frames, light and
// tone on the output characteristic, then the queued sensor set-ups on the
// input one. What the pass takes stops being pending before it writes, so a
// command that comes while a write waits reaches the hub in a later pass;
// what the pass could not write because the link went stays pending.
void writeOutputs(Hub& hub, BleBoards::PassLink& link);

}  // namespace WeDo2
