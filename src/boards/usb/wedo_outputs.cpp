/*
 * Chooses outputs by the editor's motor words and switches their state. Outputs() lays the
 * module's separate variables out as four rows, and the other functions change them through those
 * rows. Nothing is sent from here: the hub learns of a change when the caller runs SendMotors,
 * which also starts the coast timer if a coasting flag is set.
 */
#include "boards/usb/wedo_outputs.h"

#include "boards/usb/WeDo.h"
#include "platform/text.h"

namespace WeDo {

std::array<Output, 4> Outputs() {
  return {{
      {MotorAOn, MotorACoasting, MotorAPower, MotorADir, IDA},
      {MotorBOn, MotorBCoasting, MotorBPower, MotorBDir, IDB},
      {MotorCOn, MotorCCoasting, MotorCPower, MotorCDir, IDC},
      {MotorDOn, MotorDCoasting, MotorDPower, MotorDDir, IDD},
  }};
}

// These three ranges leave out both end values of the matching name bands in the input report
// decoder: 234 is named a motor there but is not switched as one.
bool HasMotorId(int32_t id) { return id >= 235 && id <= 245; }
bool HasServoId(int32_t id) { return id >= 99 && id <= 108; }
bool HasLightsId(int32_t id) { return id >= 192 && id <= 210; }

// The index matches the row order of Outputs(); nullopt sends callers on to the group words.
std::optional<size_t> OutputOfWord(const std::string& motorWord) {
  static const char* const kWords[] = {"motor A", "motor B", "motor C", "motor D"};
  for (size_t i = 0; i < 4; ++i)
    if (platform::TextEquals(motorWord, kWords[i])) return i;
  return std::nullopt;
}

bool IsLightsWord(const std::string& motorWord) {
  return platform::TextEquals(motorWord, "light") || platform::TextEquals(motorWord, "lights");
}

bool IsMotorWord(const std::string& motorWord) { return platform::TextEquals(motorWord, "motor"); }

void Stop(Output& o) {
  // Must come before on is cleared. An output already off keeps its coasting flag as it was.
  if (o.on) o.coasting = true;
  o.on = false;
}

void SwitchOnSelection(const std::string& motorWord) {
  auto outputs = Outputs();
  if (auto one = OutputOfWord(motorWord)) {
    Output& o = outputs[*one];
    // A lights brick is not switched on by its port's motor word.
    if (HasMotorId(o.id) || HasServoId(o.id)) o.on = true;
    return;
  }
  for (Output& o : outputs) {
    if (IsLightsWord(motorWord)) {
      if (HasLightsId(o.id)) o.on = true;
    } else if (IsMotorWord(motorWord)) {
      if (HasMotorId(o.id) || HasServoId(o.id)) o.on = true;
    } else if (HasMotorId(o.id) || HasServoId(o.id) || HasLightsId(o.id)) {
      o.on = true;
    }
  }
}

void SwitchOffSelection(const std::string& motorWord) {
  auto outputs = Outputs();
  if (auto one = OutputOfWord(motorWord)) {
    // No ID test here, so an output can be stopped whatever its port last reported.
    Stop(outputs[*one]);
    return;
  }
  if (IsLightsWord(motorWord)) {
    // A light brick has nothing to run down: it goes dark at once.
    for (Output& o : outputs)
      if (HasLightsId(o.id)) o.on = false;
    return;
  }
  if (IsMotorWord(motorWord)) {
    for (Output& o : outputs)
      if (HasMotorId(o.id)) Stop(o);
    for (Output& o : outputs)
      if (HasServoId(o.id)) Stop(o);
    return;
  }
  for (Output& o : outputs) Stop(o);
}

void StopOutput(size_t output) {
  auto outputs = Outputs();
  // at() throws for an index above 3.
  Stop(outputs.at(output));
}

void EndCoasting() {
  for (Output& o : Outputs()) o.coasting = false;
}

}  // namespace WeDo
