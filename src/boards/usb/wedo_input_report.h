#pragma once
// Decoding the WeDo hub's input report: supply voltage, then raw value and
// device-ID byte of port A and of port B.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace WeDo {

constexpr size_t kInputReportSize = 8;
// Bytes 1..5 carry everything the board reads; byte 0 and 6..7 are unused.
constexpr size_t kInputReportMinSize = 6;

// TAB and the name of the device class that an ID byte belongs to.
std::string GetID(int32_t id);

// 0 level, 1 down, 2 right, 3 up, 4 left.
int32_t TiltClass(int32_t raw);

// The first tilt and the first distance sensor of a report give the board's
// tilt and distance values; a slot once filled stays as it is.
struct SensorSlots {
  std::string sValueTilt;
  std::string sValueDistance;
};

// TAB and the scaled value, or "" for a device without one.
std::string ScaleSensor(int32_t id, int32_t raw, SensorSlots& found);

// TAB, volts with their fraction, "V": 153 gives "\t7.497V".
std::string ScaleVoltage(int32_t raw);

// One port as the decoder needs it: an output that is on or still coasting
// is not sampled, so the panel shows its power and its old ID stays.
struct PortState {
  bool held = false;
  int32_t lastId = 0;
  int32_t power = 0;
};

struct DecodedReport {
  int32_t IDA = 0, IDB = 0;
  std::string sensorA, sensorB;
  SensorSlots found;
  std::string panel;  // live-panel table, CR LF line ends
};

// nullopt for a report too short to hold both ports.
std::optional<DecodedReport> DecodeInputReport(std::string_view report, const PortState& a, const PortState& b);

}  // namespace WeDo
