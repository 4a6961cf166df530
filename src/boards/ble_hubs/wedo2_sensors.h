#pragma once
// The WeDo 2.0 hub's side of the board: what its three kinds of notification
// (button, attached devices, sensor values) say, kept as the value texts of
// the poll answer, and the sensor set-ups that newly attached devices need.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace WeDo2 {

struct Sensors {
  // Value texts, each with its leading blank (" 0"), as the poll answer
  // joins them to their names; empty until first set.
  std::string sensorA, sensorB;  // the devices on ports 1 and 2
  std::string sValueTilt, sValueDistance;  // the latest tilt and distance reading
  std::string button, button1;  // " 1" / " true" while pressed
  std::string voltage1, current1;  // supply readings; empty until the hub sent one
  // Device kind on ports 1 and 2: "none", "motor", "tilt", "distance" or "generic".
  std::string IDA = "none", IDB = "none";
  // Input-format commands waiting for the output pass, one per hub port: a
  // sensor attached on one port does not push out the set-up of another.
  std::map<uint8_t, std::string> inputFormatPending;
  bool voltPending = false;  // the supply inputs wait to be set up

  // The editor's reset and every link start: sensor, tilt, distance and
  // button texts " 0", button " false". Kinds, supply readings and queued
  // set-ups stay.
  void ResetReadings();
  // A new connection: no device known, no supply readings, nothing queued;
  // the hub reports what is attached once its notifications are on.
  void ForgetHub();
};

// Decodes one value the hub sent (attribute handle as the link reports it)
// into sensors. True when the live panel is to be refreshed: after every
// value but a button value of the wrong length.
bool DecodeNotification(Sensors& sensors, int32_t handle, std::string_view value);

// The text of a reading: a whole number as its digits alone ("45"), other
// values with up to seven significant digits ("7.45").
std::string NumberText(double value);

}  // namespace WeDo2
