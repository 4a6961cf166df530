/*
 * Builds the pretend sensor and the live serial link that the GATT tests share. SetUp routes what
 * the port receives into BLE and sets the program's global port pointer and open flag;
 * ConnectAndDiscover relies on that having been done. TearDown clears them before the port is
 * freed, so no dangling pointer stays behind.
 */
#include "dongle_fixture.h"

#include "bluetooth/BLE.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/Utility.h"
#include "sim/test_app.h"

namespace bletest {

SensorPeripheral::SensorPeripheral() : BlePeripheral(kMac, sim::kPublicAddress) {
  advertisements = {sim::AdStructure(0x01, "\x06") + sim::AdName("Sensor") +
                    sim::AdStructure(0xFF, std::string("\x98\x01\x00", 3))};
  // The order fixes the attribute handles the tests expect: each service takes one, each
  // characteristic two, and the notifying one a third for its configuration, which puts the values
  // at 3, 6 and 9.
  AddService("1800");
  deviceName = AddCharacteristic("2A00", kRead, "Sensor");
  AddService("00001523-1212-EFDE-1523-785FEABCD123");
  sensor = AddCharacteristic(kSensorUuid, kRead | kNotify);
  output = AddCharacteristic(kOutputUuid, kWrite | kWriteNoResponse);
}

uint16_t SensorPeripheral::OnWrite(uint16_t handle, const std::string& data, bool) {
  if (echo && handle == output) Notify(sensor, data);
  return 0;
}

void DongleTest::SetUp() {
  sim::TestApp();
  ASSERT_TRUE(dongle.ok());
  dongle.Add(sensor);
  port = std::make_unique<platform::SerialPort>();
  port->SetPortName(dongle.slavePath());
  port->setBaud(12);  // 38400
  ASSERT_TRUE(port->Open());
  port->DataAvailable = [this] { BLE::BLED112_DataReceived(port->ReadAll()); };
  SerialLink::Watch(*port);
  Utility::sp = port.get();
  ComLink::flgComPortOpen = true;  // as a BLE board's start leaves it
  BLE::rxFifo_Clear();
}

void DongleTest::TearDown() {
  ComLink::flgComPortOpen = false;
  Utility::sp = nullptr;
  port.reset();
}

void DongleTest::ConnectAndDiscover() {
  ASSERT_TRUE(Chrome::Connect(SensorPeripheral::kMac, sim::kPublicAddress));
  ASSERT_TRUE(Chrome::DiscoverCharacteristics());
  ASSERT_TRUE(Chrome::DiscoverDescriptors());
}

}  // namespace bletest
