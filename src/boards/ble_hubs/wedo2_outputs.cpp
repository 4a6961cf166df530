/*
 * Applies the editor's commands to the hub's output state and writes what is pending when a pass
 * runs. ApplyCommand goes through the Hub methods, which store the new light or tone, raise its
 * flag and request a pass. writeOutputs takes the flags and sends motors, light and tone, then the
 * sensor set-ups that the notification decoder queued in the same Hub. Work that a lost link cuts
 * short becomes pending again, so a later pass can repeat it.
 */
#include "boards/ble_hubs/wedo2_outputs.h"

#include <map>
#include <utility>

#include "boards/ble_hubs/wedo2_frames.h"
#include "bridge/path_element.h"
#include "platform/text.h"

namespace WeDo2 {
namespace {

using HandleScratch::PathElement;

constexpr int32_t kBlue = 3;
constexpr uint8_t kMotorAPort = 1;
constexpr uint8_t kMotorBPort = 2;
constexpr uint8_t kSupplyType = 0;
constexpr uint8_t kSupplyMode = 0;
constexpr uint32_t kSupplyInterval = 30;

// Scaled before the conversion to a whole number, so fractions of a second survive: 0.25 gives
// 250.
int32_t Milliseconds(const std::string& seconds) { return platform::ToInt32(platform::Val(seconds) * 1000.0); }

uint8_t SpeedByte(const BleMotors::Channel& c) { return getMotorsGetSpeedByte(c.on, c.speed, c.dir); }

// The supply inputs' set-up: format and a first read of the current, then of
// the voltage.
std::vector<std::string> SupplySetup() {
  // Each format goes out before the value request for its port, so that the first read follows the
  // set-up.
  return {InputFormat(kCurrentPort, kSupplyType, kSupplyMode, kSupplyInterval), ValueRequest(kCurrentPort),
          InputFormat(kVoltagePort, kSupplyType, kSupplyMode, kSupplyInterval), ValueRequest(kVoltagePort)};
}

// Writes the frames in order while the link stands; false when it went first.
bool WriteInputs(BleBoards::PassLink& link, const std::vector<std::string>& frames) {
  // The link is checked before each frame, as it can go during the one before. On false, some
  // frames may already be out; callers queue the whole set-up again.
  for (const std::string& f : frames) {
    if (!link.IsConnected()) return false;
    link.WriteWithoutResponse(kInputCommandUuid, f);
  }
  return true;
}

}  // namespace

void Hub::setLed(int32_t colourIndex) {
  LEDstatus = ColourName(colourIndex);
  LEDmode = colourIndex;
  // An empty name means the index is outside the table. Index 12, for example, becomes 3 with the
  // name "blue", so number and name stay in step.
  if (LEDstatus.empty()) {
    LEDmode = kBlue;
    LEDstatus = ColourName(kBlue);
  }
  LEDPending = true;
  RequestPass();
}

void Hub::setNote(const std::string& note, const std::string& octave, int32_t ms) {
  // The complete frame is stored, so a second tone requested before the pass replaces the first
  // and only the later one is sent.
  noteData = ToneFrame(NoteFrequency(note, octave), ms);
  notePending = true;
  RequestPass();
}

void Hub::setNoteScratch(int32_t midiNote, int32_t ms) {
  noteData = ToneFrame(MidiFrequency(midiNote), ms);
  notePending = true;
  RequestPass();
}

void Hub::Reset_All() {
  setAllMotorsOff();
  setLed(kBlue);
  sensors.ResetReadings();
  BleMotors::Reset(motors);
}

void Hub::StopTimedBlock(const std::string& description) {
  if (platform::TextEquals(description, "sound")) return;
  BleMotors::SwitchOff(motors, description);
  setMotors();
}

std::optional<BleMotors::TimedBlock> ApplyCommand(Hub& hub, const std::vector<std::string>& path,
                                                  const CommandEnv& env) {
  const std::string& command = PathElement(path, 1);
  const auto word = [&](size_t index) { return env.toEnglish(PathElement(path, index)); };
  const auto is = [&](const char* name) { return platform::TextEquals(command, name); };

  if (is("reset_all")) {
    hub.Reset_All();
    return std::nullopt;
  }
  // Offered every command but "reset_all"; light and tone words are looked at only when it does
  // not take the command.
  BleMotors::MotorCommand motor = BleMotors::ApplyMotorCommand(hub.motors, path, env.toEnglish);
  if (motor.taken) {
    hub.setMotors();
    return motor.timed;
  }
  if (is("setLight") || is("setLED")) {
    hub.setLed(ColourIndex(word(2), env.inRange));
  } else if (is("playSound")) {
    const std::string& seconds = PathElement(path, 5);
    hub.setNote(word(3), word(4), Milliseconds(seconds));
    // The "sound" description makes StopTimedBlock leave the motors running when the tone's block
    // ends.
    return BleMotors::TimedBlock{"sound", seconds, PathElement(path, 2)};
  } else if (is("playNote")) {
    const std::string& seconds = PathElement(path, 4);
    hub.setNoteScratch(platform::ToInt32(PathElement(path, 3)), Milliseconds(seconds));
    return BleMotors::TimedBlock{"sound", seconds, PathElement(path, 2)};
  }
  return std::nullopt;
}

void writeOutputs(Hub& hub, BleBoards::PassLink& link) {
  // Taken, with the bytes they stand for, before the first write: a request
  // raised while a write waits sets its flag again for the next pass.
  bool motors = std::exchange(hub.motorPending, false);
  bool light = std::exchange(hub.LEDPending, false);
  bool tone = std::exchange(hub.notePending, false);
  const std::string motorA = MotorFrame(kMotorAPort, SpeedByte(hub.motors[0]));
  const std::string motorB = MotorFrame(kMotorBPort, SpeedByte(hub.motors[1]));
  const std::string lightFrame = LightFrame(hub.LEDmode);
  // Copied, because a tone requested during a write replaces noteData.
  const std::string toneFrame = hub.noteData;
  // The link went: what was taken and not yet written is pending again.
  const auto giveBack = [&] {
    hub.motorPending |= motors;
    hub.LEDPending |= light;
    hub.notePending |= tone;
  };

  const bool panelChanged = motors || light;
  if (motors) {
    // The two motors always travel together.
    if (!link.IsConnected()) return giveBack();
    link.WriteWithResponse(kOutputCommandUuid, motorA);
    // If the link goes between the two, motors is still true and the next pass sends both again, A
    // included.
    if (!link.IsConnected()) return giveBack();
    link.WriteWithResponse(kOutputCommandUuid, motorB);
    motors = false;
  }
  if (light) {
    if (!link.IsConnected()) return giveBack();
    link.WriteWithResponse(kOutputCommandUuid, lightFrame);
    light = false;
  }
  // Uses the value saved above, since motors and light are false by now.
  if (panelChanged) link.UpdatePanel();
  if (tone) {
    if (!link.IsConnected()) return giveBack();
    link.WriteWithResponse(kOutputCommandUuid, toneFrame);
    tone = false;
  }

  Sensors& sensors = hub.sensors;
  // The set-up runs only if it was pending. A failure part way raises the flag again, and all four
  // frames are repeated.
  if (std::exchange(sensors.voltPending, false) && !WriteInputs(link, SupplySetup())) sensors.voltPending = true;
  // Moved out first, so a sensor attached during a write changes the queue and not the map being
  // walked.
  const std::map<uint8_t, std::string> setups = std::exchange(sensors.inputFormatPending, {});
  for (const auto& [port, format] : setups) {
    // A set-up queued for this port while the pass wrote is newer and stays.
    if (!WriteInputs(link, {format, ValueRequest(port)})) sensors.inputFormatPending.emplace(port, format);
  }
}

}  // namespace WeDo2
