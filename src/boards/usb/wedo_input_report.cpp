#include "boards/usb/wedo_input_report.h"

#include <array>

#include "boards/usb/board_math.h"

namespace WeDo {
namespace {

constexpr const char* kCrLf = "\r\n";

struct IdRange {
  int32_t first, last;
  const char* name;
};

// LEGO's ID bands; the commands use narrower ranges of their own to find
// motors and lights, this table only names what is plugged in.
constexpr std::array<IdRange, 16> kDeviceNames{{
    {0, 9, "None"},
    {10, 27, "Bend"},
    {28, 47, "Tilt"},
    {48, 67, "Future"},
    {68, 87, "Custom"},
    {88, 97, "Touch"},
    {98, 109, "Servo"},
    {110, 131, "Sound"},
    {132, 152, "Temp."},
    {153, 169, "Light"},
    {170, 190, "Distance"},
    {191, 211, "Lights"},
    {212, 224, "Future"},
    {225, 233, "None"},
    {234, 246, "Motor"},
    {247, 255, "None"},
}};

bool In(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }

int32_t ByteAt(std::string_view report, size_t at) { return static_cast<uint8_t>(report[at]); }

// Appends one port's two panel lines and returns its poll text.
std::string DecodePort(const char* idLabel, const char* adcLabel, int32_t id, int32_t raw, const PortState& port,
                       int32_t& idOut, SensorSlots& found, std::string& panel) {
  if (port.held) {
    idOut = port.lastId;
    panel += std::string(idLabel) + "\t" + std::to_string(port.lastId) + GetID(port.lastId) + kCrLf;
    panel += std::string(adcLabel) + "\tOutput Power " + std::to_string(port.power) + kCrLf + kCrLf;
    return "";
  }
  idOut = id;
  const std::string scaled = ScaleSensor(id, raw, found);
  panel += std::string(idLabel) + "\t" + std::to_string(id) + GetID(id) + kCrLf;
  panel += std::string(adcLabel) + "\t" + std::to_string(raw) + scaled + kCrLf + kCrLf;
  // A device without a scaled value still answers the editor with a number.
  return scaled.empty() ? " 0" : " " + scaled;
}

}  // namespace

std::string GetID(int32_t id) {
  for (const IdRange& r : kDeviceNames)
    if (In(id, r.first, r.last)) return std::string("\t") + r.name;
  return "\tNone";
}

int32_t TiltClass(int32_t raw) {
  if (raw < 49) return 3;
  if (raw < 100) return 2;
  if (raw < 154) return 0;
  if (raw < 205) return 1;
  return 4;
}

std::string ScaleSensor(int32_t id, int32_t raw, SensorSlots& found) {
  if (In(id, 28, 47)) {
    const std::string c = std::to_string(TiltClass(raw));
    if (found.sValueTilt.empty()) found.sValueTilt = " " + c;
    return "\t" + c;
  }
  if (In(id, 68, 87)) return "\t" + std::to_string(raw);
  if (In(id, 88, 97)) return raw < 10 ? "\t1" : "\t0";  // pressed pulls the line low
  if (In(id, 170, 190)) {
    // The sensor reads about 70 at its nearest and 210 at its farthest.
    const int32_t rounded = BoardMath::Math_Round((raw - 70) * 100.0 / 140.0);
    const int32_t d =
        static_cast<int32_t>(BoardMath::Math_Max(static_cast<int32_t>(BoardMath::Math_Min(rounded, 100)), 0));
    const std::string text = std::to_string(d);
    if (found.sValueDistance.empty()) found.sValueDistance = " " + text;
    return "\t" + text;
  }
  return "";
}

std::string ScaleVoltage(int32_t raw) {
  // One step is 49 mV; whole millivolts keep the text exact.
  const int32_t mv = raw * 49;
  std::string text = std::to_string(mv / 1000);
  if (int32_t frac = mv % 1000; frac != 0) {
    std::string digits = std::to_string(1000 + frac).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return "\t" + text + "V";
}

std::optional<DecodedReport> DecodeInputReport(std::string_view report, const PortState& a, const PortState& b) {
  if (report.size() < kInputReportMinSize) return std::nullopt;
  DecodedReport out;
  out.panel = std::string(" ADC\tRaw\tInfo") + kCrLf + kCrLf;
  out.sensorA = DecodePort(" ID_A", "ADC_A", ByteAt(report, 3), ByteAt(report, 2), a, out.IDA, out.found, out.panel);
  out.sensorB = DecodePort(" ID_B", "ADC_B", ByteAt(report, 5), ByteAt(report, 4), b, out.IDB, out.found, out.panel);
  if (out.found.sValueTilt.empty()) out.found.sValueTilt = " 0";
  if (out.found.sValueDistance.empty()) out.found.sValueDistance = " 0";
  const int32_t supply = ByteAt(report, 1);
  out.panel += "Volt\t" + std::to_string(supply) + ScaleVoltage(supply) + kCrLf;
  return out;
}

}  // namespace WeDo
