#pragma once
// Sensor names of the editor's "setupSensor" menu and what the brick is asked
// for each: the device type and mode of a plain read, or the register of an
// HT sensor read over I2C.
#include <cstdint>
#include <optional>
#include <string_view>

namespace EV3 {

constexpr int32_t kI2CType = 100;  // marks an HT sensor read by the on-brick I2C program

struct SensorSetup {
  int32_t type = -1;  // -1: whatever the brick finds on the port
  int32_t mode = 0;
  std::optional<int32_t> i2c;  // set for the I2C names only; others keep the port's value
};

// The row of the first name equal to name, ignoring case; any other name
// reads as "None".
SensorSetup SensorStringToType(std::string_view name);

struct I2CRead {
  int32_t registerNumber = 0;
  bool heading = false;  // two registers make one value up to 511
};
// The read an HT sensor name chooses; nothing for every other name.
std::optional<I2CRead> I2CReadFor(std::string_view name);

}  // namespace EV3
