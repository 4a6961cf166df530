#pragma once
// A pretend LEGO WeDo 2.0 hub behind the BLED112 simulator. It advertises
// the hub's service data, holds the hub's GATT database with the button,
// attached-device and sensor-value characteristics at the value handles the
// real hub has (17, 21 and 50), and behaves as the hub does:
// - once the program switches on attached-device notifications it announces
//   every device plugged in (the supply inputs, sounder and light inside the
//   hub, and what a test plugged into ports 1 and 2), and later attaches and
//   detaches as they happen;
// - it takes input-format commands and value requests on the input
//   characteristic and notifies a port's readings once the port is set up;
// - it decodes motor, light and tone commands on the output characteristic;
// - a test presses its button.
// Every decoder here is its own, written from the hub's command layout.
#include <QObject>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/ble_peripheral.h"

namespace sim {

class WeDo2Peripheral : public BlePeripheral {
 public:
  // Device types the hub reports.
  static constexpr uint8_t kMotor = 1, kVoltage = 20, kCurrent = 21, kPiezo = 22, kLight = 23, kTilt = 34,
                           kDistance = 35;

  explicit WeDo2Peripheral(std::string_view macText = "A0:E6:F8:1E:5C:07");

  // Ports 1 and 2 are the sockets; 3 current, 4 voltage, 5 sounder, 6 light.
  void Attach(uint8_t port, uint8_t type);
  void Detach(uint8_t port);
  // The port's reading; notified at once when the port is set up to notify.
  void SetValue(uint8_t port, float value);
  void PressButton(bool down);

  std::map<uint8_t, uint8_t> attached;  // port -> device type
  std::map<uint8_t, float> values;  // port -> reading

  // What the program asked of the hub.
  struct InputFormat {
    uint8_t type = 0, mode = 0, unit = 0;
    uint32_t interval = 0;
    bool notify = false;
  };
  std::map<uint8_t, InputFormat> inputFormats;  // port -> the last format set
  std::vector<uint8_t> valueRequests;  // ports, in order
  std::map<uint8_t, int> motorPower;  // port -> signed power (-100..100), 127 = off
  std::vector<int> lightColours;  // colour indexes, in order
  struct Tone {
    int hz = 0, ms = 0;
  };
  std::vector<Tone> tones;
  std::vector<std::string> unknownCommands;  // output or input writes it did not understand

  uint16_t button = 0, attachedDevices = 0, sensorValues = 0, inputCommand = 0, outputCommand = 0;

 protected:
  uint16_t OnWrite(uint16_t handle, const std::string& data, bool withResponse) override;

 private:
  void PadTo(uint16_t nextHandle);
  void Announce(uint8_t port);
  void SendValue(uint8_t port);
  void TakeOutputCommand(const std::string& data);
  void TakeInputCommand(const std::string& data);

  QObject context_;  // ends the deferred announcements with the hub
};

}  // namespace sim
