// NXT sensor ports: set-up by sensor name, readings, and the raw I2C
// register read and write. Each runs with the link held.
#include <optional>

#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_sensor_table.h"
#include "bridge/ComLink.h"
#include "platform/event_loop.h"

namespace NXT {
namespace {

std::string Bus(std::initializer_list<uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) out += static_cast<char>(b);
  return out;
}

// One transaction on a port's I2C bus that reads bytes back: write, ask the
// bus status until the bytes are there, then read them. The LSREAD reply, or
// nullopt when the brick does not answer or the device does not.
std::optional<std::string> I2CRead(uint8_t port, const std::string& bus, uint8_t readLength) {
  std::string reply;
  SpWriteBuffer(nxt::LsWrite(port, bus, readLength, nxt::kNoReply));
  const int64_t deadline = platform::Milliseconds() + kReplySeconds * 1000;
  for (;;) {
    SpWriteBuffer(nxt::LsGetStatus(port));
    if (!ComPort_Read(nxt::kLsGetStatus, reply)) return std::nullopt;
    const auto status = nxt::Status(reply);
    const auto ready = nxt::ByteAt(reply, 5);
    if (status == nxt::kStatusOk && ready && *ready >= readLength) break;
    // Anything but "still busy" is a bus that gave up: no device answered.
    if (status != nxt::kStatusPending || platform::Milliseconds() > deadline) return std::nullopt;
  }
  SpWriteBuffer(nxt::LsRead(port));
  if (!ComPort_Read(nxt::kLsRead, reply)) return std::nullopt;
  return reply;
}

int32_t ReadingOr(std::optional<int32_t> v) { return v ? *v : kNoReading; }

// The editor gives the raw I2C blocks the brick's own port number; any other
// number is no port, and must not reach a device on a port of the brick's.
bool IsSensorPort(int32_t port) { return port >= 0 && port <= 3; }

}  // namespace

void NXT_SetupSensor(int32_t port, const std::string& name) {
  const size_t p = static_cast<size_t>(port & 3);
  Sensor_Name[p] = name;
  Sensor_Type[p] = nxt::SensorStringToIndex(name);
  Sensor_Value[p] = 0;
  Sensor_FirstTime[p] = false;
  const nxt::SensorRow& row = nxt::SensorRowOf(Sensor_Type[p]);
  SpWriteBuffer(nxt::SetInputMode(static_cast<uint8_t>(p), row.type, row.mode));
}

int32_t NXT_ProcessSensor(int32_t port, int32_t index) {
  const uint8_t p = static_cast<uint8_t>(port & 3);
  const nxt::SensorRow& row = nxt::SensorRowOf(index);
  std::string reply;
  switch (row.method) {
    case nxt::ReadMethod::None:
      return 0;
    case nxt::ReadMethod::InputValues:
      SpWriteBuffer(nxt::GetInputValues(p));
      if (!ComPort_Read(nxt::kGetInputValues, reply)) return kNoReading;
      return ReadingOr(nxt::ScaledInput(reply));
    case nxt::ReadMethod::Temperature: {
      if (!Sensor_FirstTime[p]) {
        Sensor_FirstTime[p] = true;
        // Configuration register 0x01: the sensor's defaults. Its answer does
        // not decide anything; the read follows either way.
        SpWriteBuffer(nxt::LsWrite(p, Bus({nxt::kTemperatureAddress, 0x01, 0x00}), 0, nxt::kReplyWanted));
        ComPort_Read(nxt::kLsWrite, reply);
        if (!ComLink::flgComPortOpen) return kNoReading;
      }
      auto r = I2CRead(p, Bus({nxt::kTemperatureAddress, 0x00}), 2);
      return r ? ReadingOr(nxt::Temperature(*r, row.fahrenheit)) : kNoReading;
    }
    case nxt::ReadMethod::I2CByte: {
      auto r = I2CRead(p, Bus({nxt::kI2CSensorAddress, row.reg}), 1);
      return r ? ReadingOr(nxt::I2CByte(*r)) : kNoReading;
    }
    case nxt::ReadMethod::Heading: {
      auto r = I2CRead(p, Bus({nxt::kI2CSensorAddress, 0x42}), 2);
      return r ? ReadingOr(nxt::Heading(*r)) : kNoReading;
    }
    case nxt::ReadMethod::Battery: {
      SpWriteBuffer(nxt::GetBatteryLevel());
      if (!ComPort_Read(nxt::kGetBatteryLevel, reply)) return kNoReading;
      auto mv = nxt::BatteryMillivolts(reply);
      if (!mv) return kNoReading;
      Battery = static_cast<float>(*mv);
      return *mv;
    }
  }
  return kNoReading;
}

int32_t NXT_ReadI2C(int32_t port, int32_t address, int32_t reg) {
  if (!IsSensorPort(port)) return 255;  // as a brick that does not answer
  auto r = I2CRead(static_cast<uint8_t>(port),
                   Bus({static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(reg & 0xFF)}), 1);
  if (!r) return 255;
  auto b = nxt::I2CByte(*r);
  return b ? *b : 255;
}

void NXT_WriteI2C(int32_t port, int32_t address, int32_t reg, int32_t value) {
  if (!IsSensorPort(port)) return;
  SpWriteBuffer(nxt::LsWrite(
      static_cast<uint8_t>(port),
      Bus({static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(reg & 0xFF), static_cast<uint8_t>(value & 0xFF)}),
      0, nxt::kNoReply));
}

}  // namespace NXT
