// The EV3's sensor ports: set up by the name chosen in the editor, read with
// the stored device type and mode, HT sensors over I2C, and the battery.
#include <cmath>
#include <optional>
#include <utility>

#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/ev3_direct_commands.h"
#include "boards/mindstorms/ev3_reply.h"
#include "boards/mindstorms/ev3_sensor_table.h"
#include "platform/text.h"

namespace EV3 {
namespace {

constexpr size_t kNameTextBytes = 10;  // the part of the name reply that is used
// The HT sensors' mode register 0x41 set to 0x02 on device address 0x01,
// then the register to read; the bytes to write from the most significant down.
constexpr uint32_t kModeWord = 0x01410200;
constexpr int32_t kModeWordLength = 3;
constexpr int32_t kRegisterWordLength = 2;

uint32_t RegisterWord(int32_t reg) { return 0x01000000u | (static_cast<uint32_t>(reg) & 0xFF) << 16; }

// The first byte read from the register, or nothing when the transfer failed.
std::optional<uint8_t> IIC_ReadByte(int32_t reg, int32_t layer, int32_t port) {
  std::string reply;
  if (!Ask(I2CReadCommand(layer, port, kModeWordLength, kModeWord, kRegisterWordLength, RegisterWord(reg), 1), reply) ||
      !IsDirectReply(reply))
    return std::nullopt;
  const auto bytes = GlobalBytes(reply, 1);
  if (!bytes) return std::nullopt;
  return static_cast<uint8_t>((*bytes)[0]);
}

// A heading up to 511: twice the register, plus bit 0 of the next one.
std::optional<int32_t> IIC_Read2Bytes(int32_t reg, int32_t layer, int32_t port) {
  const auto high = IIC_ReadByte(reg, layer, port);
  if (!high || !LinkStands()) return std::nullopt;
  const auto low = IIC_ReadByte(reg + 1, layer, port);
  if (!low) return std::nullopt;
  return 2 * *high + (*low & 1);
}

// A float in global bytes 0-3 of the query's reply.
std::optional<float> FloatReply(Ev3Command query, bool needDirectReply) {
  std::string reply;
  if (!Ask(std::move(query), reply)) return std::nullopt;
  if (needDirectReply && !IsDirectReply(reply)) return std::nullopt;
  const auto bytes = GlobalBytes(reply, 4);
  if (!bytes) return std::nullopt;
  return SingleLE(*bytes, 0);
}

bool Named(int32_t port, const char* name) {
  return platform::TextEquals(Sensor_ScratchName[static_cast<size_t>(port)], name);
}

}  // namespace

void EV3_SetSensorStringToType(int32_t port, const std::string& name) {
  const auto p = static_cast<size_t>(port);
  // A script may set the same sensor up again and again: only a change
  // starts afresh.
  if (!platform::TextEquals(Sensor_ScratchName[p], name)) EV3_ForgetReading(port);
  Sensor_ScratchName[p] = name;
  const SensorSetup s = SensorStringToType(name);
  Sensor_Type[p] = s.type;
  Sensor_Mode[p] = s.mode;
  if (s.i2c) Sensor_I2C[p] = *s.i2c;
}

std::optional<float> EV3_ProcessSensor(int32_t port, int32_t type, int32_t mode) {
  if (type == kI2CType && Sensor_I2C[static_cast<size_t>(port)] >= 1) return EV3_ProcessI2C(port);
  if (Named(port, "Battery Voltage") || Named(port, "Keypad")) return EV3_GetBattery(Battery);
  const auto value = FloatReply(ReadSensorCommand(port, type, mode), false);
  return value ? ReadingOf(*value) : kNoReading;
}

std::optional<float> EV3_ProcessI2C(int32_t port) {
  const auto read = I2CReadFor(Sensor_ScratchName[static_cast<size_t>(port)]);
  if (!read) return kNoReading;
  if (read->heading) {
    const auto heading = IIC_Read2Bytes(read->registerNumber, 0, port);
    if (!heading) return std::nullopt;
    return static_cast<float>(*heading);
  }
  const auto value = IIC_ReadByte(read->registerNumber, 0, port);
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

std::string EV3_GetSensorName(int32_t port) {
  if (Named(port, "Battery Voltage")) return "BATTERY";
  std::string reply;
  if (!Ask(SensorNameCommand(port), reply)) return "NONE";
  const auto bytes = GlobalBytes(reply, kNameTextBytes);
  if (!bytes) return "NONE";
  // The brick ends the name with a zero byte; what follows it is padding.
  return std::string(bytes->substr(0, bytes->find('\0')));
}

float EV3_GetBattery(float fallback) {
  const auto volts = FloatReply(BatteryCommand(), true);
  if (!volts || ReadingOf(*volts) == kNoReading) return fallback;
  return *volts;
}

void EV3_ForgetReading(int32_t port) {
  const auto p = static_cast<size_t>(port);
  Sensor_Initialised[p] = false;
  Sensor_EV3Name[p] = "NONE";
  Sensor_Value[p] = 0;
}

void EV3_ClearSensorName(int32_t port) {
  EV3_ForgetReading(port);
  Sensor_ScratchName[static_cast<size_t>(port)] = "NONE";
}

int32_t Math_Round(double x) { return platform::ToInt32(std::floor(x + 0.5)); }

}  // namespace EV3
