#pragma once
// The BLE link on a real serial port against the pretend dongle, with one
// small peripheral in range: a sensor with a notifying value and a writable
// output, in a service of its own and behind the generic access service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/serial_port.h"
#include "sim/ble_peripheral.h"
#include "sim/bled112_sim.h"

namespace bletest {

class SensorPeripheral : public sim::BlePeripheral {
 public:
  static constexpr const char* kMac = "AA:BB:CC:DD:EE:FF";
  static constexpr const char* kSensorUuid = "00001524-1212-EFDE-1523-785FEABCD123";
  static constexpr const char* kOutputUuid = "00001525-1212-EFDE-1523-785FEABCD123";

  SensorPeripheral();
  uint16_t deviceName = 0, sensor = 0, output = 0;
  // Writes to the output come back as a notification of the sensor.
  bool echo = false;

 protected:
  uint16_t OnWrite(uint16_t handle, const std::string& data, bool withResponse) override;
};

class DongleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Connects to the sensor and discovers its characteristics and descriptors.
  void ConnectAndDiscover();

  sim::Bled112Sim dongle;
  SensorPeripheral sensor;
  std::unique_ptr<platform::SerialPort> port;
};

}  // namespace bletest
