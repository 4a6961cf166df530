/*
 * Formats the hub's stored readings and output state as text, once for the editor's poll and once
 * for the live panel. Both functions only read the state; the readings come from the decoded
 * notifications.
 */
#include "boards/ble_hubs/wedo2_answer.h"

#include "boards/shared/tilt_lines.h"
#include "core/Utility.h"

namespace WeDo2 {
namespace {

constexpr char kLf = '\n';

// A motor shows its power or "off", any other device its reading.
std::string PortState(const std::string& kind, const BleMotors::Channel& motor, const std::string& reading) {
  // The socket's device kind decides, not the channel: a channel that is on shows its reading
  // unless the kind is "motor".
  if (kind == "motor") return motor.on ? std::to_string(motor.speed) : "off";
  return Utility::Trim(reading);
}

}  // namespace

std::string PollAnswer(const Sensors& sensors, const std::string& busy, const std::string& statusLine) {
  std::string out;
  // No separator is added, since each value text brings its own leading blank: " 45" gives
  // "distance 45". A text not yet set leaves the bare name.
  out += "distance" + sensors.sValueDistance + kLf;
  out += "tilt" + sensors.sValueTilt + kLf;
  out += "sensorA" + sensors.sensorA + kLf;
  out += "sensorB" + sensors.sensorB + kLf;
  out += "button" + sensors.button + kLf;
  out += "button1" + sensors.button1 + kLf;
  out += "voltage1" + sensors.voltage1 + kLf;
  out += "current1" + sensors.current1 + kLf;
  out += BoardsShared::TiltLines(sensors.sValueTilt);
  if (!busy.empty()) out += "_busy" + busy + kLf;
  out += statusLine + kLf;
  return out;
}

std::string PanelText(const Hub& hub) {
  const Sensors& s = hub.sensors;
  std::string out;
  out += "A        \t" + PortState(s.IDA, hub.motors[0], s.sensorA) + "\t" + s.IDA + kLf;
  out += "B        \t" + PortState(s.IDB, hub.motors[1], s.sensorB) + "\t" + s.IDB + kLf;
  out += "button  \t" + Utility::Trim(s.button1) + kLf;
  out += "light      \t" + hub.LEDstatus + kLf;
  out += "voltage  \t" + Utility::Trim(s.voltage1) + "V" + kLf;
  out += "current  \t" + Utility::Trim(s.current1) + "mA" + kLf;
  out += kLf;
  return out;
}

}  // namespace WeDo2
