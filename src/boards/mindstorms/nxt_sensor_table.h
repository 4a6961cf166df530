#pragma once
// The sensors a Scratch block can name for an NXT input port: how the port
// is set up for each and how its reading is taken from the brick's replies.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nxt {

enum class ReadMethod {
  None,  // no sensor: the value is 0
  InputValues,  // the scaled value of GETINPUTVALUES
  Temperature,  // the 9749 sensor's temperature register over I2C
  I2CByte,  // one register byte of an I2C device at address 0x02
  Heading,  // a two-degree heading register and its low bit (compass, angle)
  Battery,  // the brick's battery level in millivolts
};

struct SensorRow {
  std::array<const char*, 2> names;  // the second may be null
  uint8_t type;  // the firmware's sensor type
  uint8_t mode;  // the firmware's sensor mode
  ReadMethod method;
  uint8_t reg = 0x42;  // register of I2CByte
  bool fahrenheit = false;  // Temperature in degrees Fahrenheit
};

constexpr int32_t kSensorCount = 37;
constexpr int32_t kNoSensor = 0;

// The row of a sensor index; an index outside the table is no sensor.
const SensorRow& SensorRowOf(int32_t index);
// The index of a sensor name, ignoring letter case; 0 for a name not in the table.
int32_t SensorStringToIndex(std::string_view name);

// I2C addresses on the bus (the 8-bit form that goes into LSWRITE).
constexpr uint8_t kI2CSensorAddress = 0x02;
constexpr uint8_t kTemperatureAddress = 0x98;

// Readings from whole replies; nullopt when the reply is too short to hold them.
std::optional<int32_t> ScaledInput(std::string_view getInputValuesReply);  // signed 16 bits
std::optional<int32_t> Temperature(std::string_view lsReadReply, bool fahrenheit);  // signed whole degrees
std::optional<int32_t> I2CByte(std::string_view lsReadReply);  // 0..255
std::optional<int32_t> Heading(std::string_view lsReadReply);  // 0..359
std::optional<int32_t> BatteryMillivolts(std::string_view getBatteryLevelReply);

// The live panel: for each port "Sensor<n> " TAB value CR LF "   - " name CR LF CR LF.
std::string PanelText(const std::array<int32_t, 4>& values, const std::array<std::string, 4>& names);

}  // namespace nxt
