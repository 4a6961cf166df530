/*
 * Decodes the hub's notifications into the value texts, device kinds and queued set-ups held in
 * Sensors. DecodeNotification picks a decoder by attribute handle and checks the length before any
 * byte is read. An attach message records the kind on ports 1 and 2, and later sensor values are
 * interpreted by that kind. Set-ups are only queued here; the output pass sends them and puts back
 * what it could not write.
 */
#include "boards/ble_hubs/wedo2_sensors.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

#include "boards/ble_hubs/wedo2_frames.h"

namespace WeDo2 {
namespace {

constexpr size_t kButtonLength = 1;
constexpr size_t kDetachLength = 2;
constexpr size_t kAttachLength = 12;
constexpr size_t kSensorValueLength = 6;
constexpr uint8_t kDetached = 0;
constexpr uint8_t kAttached = 1;
constexpr uint8_t kTiltType = 34;
constexpr uint8_t kDistanceType = 35;
constexpr uint8_t kVoltageType = 20;
constexpr uint8_t kTiltMode = 1;
constexpr uint8_t kDistanceMode = 0;
constexpr uint32_t kSensorInterval = 1;

struct DeviceKind {
  uint8_t type;
  const char* kind;
};
constexpr std::array<DeviceKind, 5> kKinds{{
    {1, "motor"},
    {kTiltType, "tilt"},
    {kDistanceType, "distance"},
    {36, "generic"},
    {kVoltageType, "none"},
}};

const char* KindOf(uint8_t type) {
  for (const DeviceKind& k : kKinds)
    if (k.type == type) return k.kind;
  // A type missing from the table counts as no device.
  return "none";
}

// The cast keeps bytes above 127 from turning negative where char is signed.
uint8_t At(std::string_view value, size_t index) { return static_cast<uint8_t>(value[index]); }

// IEEE-754 single precision, least significant byte first.
float FloatAt(std::string_view value, size_t at) {
  uint32_t bits = 0;
  // The bytes 00 00 A0 40 assemble to 0x40A00000, which is 5.0. The caller must ensure that four
  // bytes follow at.
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(At(value, at + i)) << (8 * i);
  return std::bit_cast<float>(bits);
}

// The tilt sensor reports its direction as 0, 3, 5, 7 or 9; the editor's
// codes are 1 down, 2 right, 3 up, 4 left.
float TiltCode(float x) {
  if (x == 5) return 2;
  if (x == 7) return 4;
  if (x == 9) return 1;
  // 3 is already the editor's code for up, and 0 passes unchanged, as does a value outside the
  // known five.
  return x;
}

void DecodeButton(Sensors& s, std::string_view value) {
  const bool pressed = At(value, 0) == 1;
  s.button = pressed ? " 1" : " 0";
  s.button1 = pressed ? " true" : " false";
}

void DecodeDetach(Sensors& s, uint8_t port) {
  if (port != 1 && port != 2) return;
  std::string& kind = port == 1 ? s.IDA : s.IDB;
  std::string& text = port == 1 ? s.sensorA : s.sensorB;
  const std::string& otherKind = port == 1 ? s.IDB : s.IDA;
  const std::string& otherText = port == 1 ? s.sensorB : s.sensorA;
  // The tilt and distance readings are shared by both sockets: once the
  // device is gone they follow a device of that kind still attached, or
  // read as none.
  if (kind == "tilt") s.sValueTilt = otherKind == "tilt" ? otherText : " 0";
  if (kind == "distance") s.sValueDistance = otherKind == "distance" ? otherText : " 0";
  kind = "none";
  text = " 0";
}

void DecodeAttach(Sensors& s, uint8_t port, uint8_t type) {
  // Indexed by port, so a newer sensor replaces a set-up still waiting for the same port.
  if (type == kTiltType || type == kDistanceType)
    s.inputFormatPending[port] =
        InputFormat(port, type, type == kTiltType ? kTiltMode : kDistanceMode, kSensorInterval);
  if (type == kVoltageType) s.voltPending = true;
  // Other ports can queue a set-up but have no kind to keep.
  if (port == 1) s.IDA = KindOf(type);
  if (port == 2) s.IDB = KindOf(type);
}

void DecodeSensorValue(Sensors& s, std::string_view value) {
  const uint8_t port = At(value, 1);
  const float x = FloatAt(value, 2);
  if (port == 1 || port == 2) {
    const std::string& kind = port == 1 ? s.IDA : s.IDB;
    std::string& text = port == 1 ? s.sensorA : s.sensorB;
    if (kind == "tilt") {
      // Stored for the port and as the shared tilt reading, so with two tilt sensors the latest
      // report wins.
      text = " " + NumberText(TiltCode(x));
      s.sValueTilt = text;
    } else if (kind == "distance") {
      // A raw 4.5 is shown as " 45".
      text = " " + NumberText(static_cast<float>(x * 10));
      s.sValueDistance = text;
    } else {
      text = " " + NumberText(x);
    }
  } else if (port == kCurrentPort) {
    s.current1 = " " + NumberText(std::floor(static_cast<double>(x)));
  } else if (port == kVoltagePort) {
    // Divides by 1000 and cuts to two decimals: 7456 gives 745, then " 7.45".
    s.voltage1 = " " + NumberText(std::floor(x / 10.0) / 100);
  }
}

}  // namespace

void Sensors::ResetReadings() {
  sValueDistance = sValueTilt = sensorA = sensorB = button = " 0";
  button1 = " false";
}

void Sensors::ForgetHub() {
  // The sensor and button texts are left as they are; ResetReadings is what sets those.
  IDA = IDB = "none";
  voltage1.clear();
  current1.clear();
  inputFormatPending.clear();
  voltPending = false;
}

bool DecodeNotification(Sensors& sensors, int32_t handle, std::string_view value) {
  if (handle == kButtonHandle) {
    if (value.size() != kButtonLength) return false;
    DecodeButton(sensors, value);
  } else if (handle == kAttachedDevicesHandle) {
    // The length is tested first, so the bytes read are there. A message that fits neither form
    // changes nothing, yet still returns true.
    if (value.size() == kDetachLength && At(value, 1) == kDetached) DecodeDetach(sensors, At(value, 0));
    if (value.size() == kAttachLength && At(value, 1) == kAttached) DecodeAttach(sensors, At(value, 0), At(value, 3));
  } else if (handle == kSensorValuesHandle) {
    if (value.size() == kSensorValueLength) DecodeSensorValue(sensors, value);
  }
  return true;
}

std::string NumberText(double value) {
  char text[32];
  // The bound keeps the cast within the range of long long, and the finite test keeps infinities
  // and NaN away from it.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  } else {
    // Seven digits hide the noise of a float widened to double: 0.1f prints as "0.1", not
    // 0.1000000015.
    std::snprintf(text, sizeof text, "%.7g", value);
  }
  return text;
}

}  // namespace WeDo2
