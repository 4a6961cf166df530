/*
 * Maps sensor names to rows of a constant table and decodes the brick's replies into numbers.
 * SensorStringToIndex makes an index of a name, SensorRowOf gives the port type, mode and read
 * method for it, and the method tells which decoder fits the reply. The decoders take a whole
 * reply, length bytes included, and test only that it reaches the bytes they need; they do not
 * look at the status byte. PanelText formats four readings for display.
 */
#include "boards/mindstorms/nxt_sensor_table.h"

#include "boards/mindstorms/nxt_telegram.h"
#include "platform/text.h"

namespace nxt {
namespace {

// Firmware sensor types and modes.
constexpr uint8_t kNoSensorType = 0x00, kSwitch = 0x01, kTemperature = 0x02, kReflection = 0x03, kAngle = 0x04,
                  kLightActive = 0x05, kLightInactive = 0x06, kSoundDb = 0x07, kSoundDba = 0x08, kLowSpeed = 0x0A,
                  kLowSpeed9V = 0x0B, kColorFull = 0x0D, kColorRed = 0x0E, kColorGreen = 0x0F, kColorBlue = 0x10,
                  kColorNone = 0x11;
constexpr uint8_t kRawMode = 0x00, kBooleanMode = 0x20, kPctFullScaleMode = 0x80, kCelsiusMode = 0xA0,
                  kFahrenheitMode = 0xC0, kAngleStepsMode = 0xE0;

using M = ReadMethod;

// In index order; the first name equal to the one asked for wins.
const std::array<SensorRow, kSensorCount> kSensors{{
    {{"None", nullptr}, kNoSensorType, kBooleanMode, M::None},
    {{"RCX Touch", "NXT Touch (9843)"}, kSwitch, kBooleanMode, M::InputValues},
    {{"RCX Temp -C", nullptr}, kTemperature, kCelsiusMode, M::InputValues},
    {{"RCX Light -Reflected", nullptr}, kReflection, kPctFullScaleMode, M::InputValues},
    {{"RCX Angle", nullptr}, kAngle, kAngleStepsMode, M::InputValues},
    {{"NXT Light -Reflected (9844)", nullptr}, kLightActive, kPctFullScaleMode, M::InputValues},
    {{"NXT Light -Ambient (9844)", nullptr}, kLightInactive, kPctFullScaleMode, M::InputValues},
    {{"NXT Sound -db (9845)", nullptr}, kSoundDb, kRawMode, M::InputValues},
    {{"NXT Sound -dba (9845)", nullptr}, kSoundDba, kRawMode, M::InputValues},
    {{"NXT Temp -C (9749)", nullptr}, kLowSpeed, kRawMode, M::Temperature},
    {{"NXT i2c", nullptr}, kLowSpeed, kRawMode, M::I2CByte},
    // The ultrasonic sensor takes its power from the 9 V supply of the port.
    {{"NXT Ultrasonic (9846)", nullptr}, kLowSpeed9V, kRawMode, M::I2CByte},
    {{"HT Color v2 (MS1038)", nullptr}, kLowSpeed, kRawMode, M::I2CByte},
    {{"HT Accel (MS1040)", "HT Accel -X (MS1040)"}, kLowSpeed, kRawMode, M::I2CByte},
    {{"HT Compass (MS1034)", nullptr}, kLowSpeed, kRawMode, M::Heading},
    {{"NXT RGB -Color (9694)", nullptr}, kColorFull, kRawMode, M::InputValues},
    {{"NXT RGB -Red (9694)", nullptr}, kColorRed, kPctFullScaleMode, M::InputValues},
    {{"NXT RGB -Green (9694)", nullptr}, kColorGreen, kPctFullScaleMode, M::InputValues},
    {{"NXT RGB -Blue (9694)", nullptr}, kColorBlue, kPctFullScaleMode, M::InputValues},
    {{"NXT RGB -Ambient (9694)", nullptr}, kColorNone, kPctFullScaleMode, M::InputValues},
    {{"RCX Temp -F", nullptr}, kTemperature, kFahrenheitMode, M::InputValues},
    {{"NXT Temp -F (9749)", nullptr}, kLowSpeed, kRawMode, M::Temperature, 0x42, true},
    {{"HT Accel -Y (MS1040)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x43},
    {{"HT Accel -Z (MS1040)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x44},
    {{"HT Color v2 -R (MS1038)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x43},
    {{"HT Color v2 -G (MS1038)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x44},
    {{"HT Color v2 -B (MS1038)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x45},
    {{"HT IRReceiver -L (NIR1032)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x42},
    {{"HT IRReceiver -R (NIR1032)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x43},
    {{"HT PIR (NIS1070)", nullptr}, kLowSpeed, kRawMode, M::I2CByte},
    {{"HT Angle (NAA1030)", nullptr}, kLowSpeed, kRawMode, M::Heading},
    {{"HT Force (NFS1074)", nullptr}, kLightInactive, kPctFullScaleMode, M::InputValues},
    {{"HT Magnetic (NMS1035)", nullptr}, kLightInactive, kPctFullScaleMode, M::InputValues},
    {{"HT Gyro (NGY1044)", nullptr}, kLightInactive, kPctFullScaleMode, M::InputValues},
    {{"Battery Voltage", nullptr}, kNoSensorType, kBooleanMode, M::Battery},
    {{"HT IRSeeker V2 -AC (NSK1042)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x49},
    {{"HT IRSeeker V2 -DC (NSK1042)", nullptr}, kLowSpeed, kRawMode, M::I2CByte, 0x42},
}};

// LSREAD reply: 0-1 length, 2 marker, 3 opcode, 4 status, 5 bytes read, 6.. the bytes.
constexpr size_t kFirstBusByte = 6;

}  // namespace

// The reference points into the constant table and stays valid while the program runs. Both ends
// are checked before the cast, so a negative index gives the "None" row instead of wrapping to a
// huge position.
const SensorRow& SensorRowOf(int32_t index) {
  if (index < 0 || index >= kSensorCount) return kSensors[kNoSensor];
  return kSensors[static_cast<size_t>(index)];
}

// The index is the row's position, so a row inserted in the middle renumbers those after it. Both
// names of a row give the same index: "HT Accel (MS1040)" and "HT Accel -X (MS1040)" are both 13.
// Rows with one name hold null as the second, hence the test before comparing.
int32_t SensorStringToIndex(std::string_view name) {
  for (int32_t i = 0; i < kSensorCount; ++i)
    for (const char* known : kSensors[static_cast<size_t>(i)].names)
      if (known && platform::TextEquals(name, known)) return i;
  // An unknown name cannot be told from "None" itself, since both give 0.
  return kNoSensor;
}

std::optional<int32_t> ScaledInput(std::string_view reply) {
  // The scaled value fills bytes 14 and 15, so the reply needs at least 16 bytes; 0xFF 0xFF reads
  // as -1.
  auto v = S16At(reply, 14);
  if (!v) return std::nullopt;
  return *v;
}

std::optional<int32_t> Temperature(std::string_view reply, bool fahrenheit) {
  auto b = ByteAt(reply, kFirstBusByte);
  if (!b) return std::nullopt;
  // The sensor's first byte is whole degrees Celsius in two's complement.
  const int32_t celsius = static_cast<int8_t>(*b);
  // Integer division drops the fraction toward zero before 32 is added: 21 gives 189 / 5 = 37 and
  // so 69, while -1, sent as 0xFF, gives -1 + 32 = 31.
  return fahrenheit ? celsius * 9 / 5 + 32 : celsius;
}

std::optional<int32_t> I2CByte(std::string_view reply) {
  auto b = ByteAt(reply, kFirstBusByte);
  if (!b) return std::nullopt;
  // Stays unsigned, unlike the temperature byte: 0xFF is 255 here.
  return *b;
}

std::optional<int32_t> Heading(std::string_view reply) {
  auto half = ByteAt(reply, kFirstBusByte);
  auto low = ByteAt(reply, kFirstBusByte + 1);
  if (!half || !low) return std::nullopt;
  // The first byte counts steps of two degrees and the low bit of the second adds the odd degree:
  // 90 and 1 give 181. The mask keeps the second byte's other bits out of the sum.
  return 2 * *half + (*low & 1);
}

std::optional<int32_t> BatteryMillivolts(std::string_view reply) {
  // The level follows the status byte directly, low byte first: 0x40 0x1F is 0x1F40, or 8000 mV.
  auto v = U16At(reply, 5);
  if (!v) return std::nullopt;
  return *v;
}

std::string PanelText(const std::array<int32_t, 4>& values, const std::array<std::string, 4>& names) {
  std::string out;
  for (size_t i = 0; i < 4; ++i) {
    // Ports count from 1 while the arrays start at 0, so values[0] and names[0] belong to
    // "Sensor1".
    out += "Sensor" + std::to_string(i + 1) + " \t" + std::to_string(values[i]) + "\r\n";
    out += "   - " + names[i] + "\r\n\r\n";
  }
  return out;
}

}  // namespace nxt
