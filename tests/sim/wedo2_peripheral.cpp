#include "sim/wedo2_peripheral.h"

#include <QTimer>
#include <bit>

namespace sim {
namespace {

constexpr const char* kHubService = "00001523-1212-efde-1523-785feabcd123";
constexpr const char* kHubName = "00001524-1212-efde-1523-785feabcd123";
constexpr const char* kButton = "00001526-1212-efde-1523-785feabcd123";
constexpr const char* kAttachedIo = "00001527-1212-efde-1523-785feabcd123";
constexpr const char* kIoService = "00004f0e-1212-efde-1523-785feabcd123";
constexpr const char* kSensorValue = "00001560-1212-efde-1523-785feabcd123";
constexpr const char* kInputCommand = "00001563-1212-efde-1523-785feabcd123";
constexpr const char* kOutputCommand = "00001565-1212-efde-1523-785feabcd123";

constexpr uint8_t kAdFlags = 0x01;
constexpr uint8_t kAdServiceData = 0x16;
// The hub's service data: the 16-bit service 0x1523, then its state record.
constexpr char kServiceData[] = "\x23\x15\x00\x00\x00\x00\x00\x00";

// Output commands: port, command, length, payload.
constexpr uint8_t kMotorPower = 1, kTone = 2, kLightIndex = 4;
constexpr uint8_t kSounderPort = 5, kLightPort = 6;
// Input commands: 01 02 = input format (write), 00 01 = read the value now.
constexpr uint8_t kInputFormat = 1, kInputWrite = 2, kValueCommand = 0, kValueRead = 1;
constexpr size_t kInputFormatLength = 11;

uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }
uint16_t U16At(const std::string& s, size_t i) { return static_cast<uint16_t>(At(s, i) | At(s, i + 1) << 8); }

}  // namespace

WeDo2Peripheral::WeDo2Peripheral(std::string_view macText) : BlePeripheral(macText, kPublicAddress) {
  advertisements = {AdStructure(kAdFlags, "\x06") + AdStructure(kAdServiceData, std::string(kServiceData, 8)),
                    AdName("LPF2 Smart Hub 2 I/O")};
  AddService("1800");
  AddCharacteristic("2A00", kRead, "LPF2 Smart Hub 2 I/O");
  AddService(kHubService);
  AddCharacteristic(kHubName, kRead | kWrite, "WeDo");
  PadTo(16);
  button = AddCharacteristic(kButton, kRead | kNotify);
  PadTo(20);
  attachedDevices = AddCharacteristic(kAttachedIo, kRead | kNotify);
  AddService(kIoService);
  PadTo(49);
  sensorValues = AddCharacteristic(kSensorValue, kRead | kNotify);
  PadTo(57);
  inputCommand = AddCharacteristic(kInputCommand, kWrite | kWriteNoResponse);
  PadTo(60);
  outputCommand = AddCharacteristic(kOutputCommand, kWrite | kWriteNoResponse);

  attached = {{3, kCurrent}, {4, kVoltage}, {kSounderPort, kPiezo}, {kLightPort, kLight}};
  values = {{3, 123.9f}, {4, 7456.0f}};
}

// The real hub has more attributes (battery, device information, hub
// settings) between the ones the program uses; user-description descriptors
// stand in for them so that the used ones sit at the hub's own handles.
void WeDo2Peripheral::PadTo(uint16_t nextHandle) {
  while (attributes().size() + 1 < nextHandle) AddDescriptor("2901", "");
}

void WeDo2Peripheral::Attach(uint8_t port, uint8_t type) {
  attached[port] = type;
  Announce(port);
}

void WeDo2Peripheral::Detach(uint8_t port) {
  attached.erase(port);
  inputFormats.erase(port);
  Notify(attachedDevices, std::string{static_cast<char>(port), 0});
}

void WeDo2Peripheral::SetValue(uint8_t port, float value) {
  values[port] = value;
  SendValue(port);
}

void WeDo2Peripheral::PressButton(bool down) { Notify(button, std::string(1, down ? 1 : 0)); }

// port, attached, hub index, type, hardware and firmware version.
void WeDo2Peripheral::Announce(uint8_t port) {
  const auto it = attached.find(port);
  if (it == attached.end()) return;
  std::string report{static_cast<char>(port), 1, static_cast<char>(port - 1), static_cast<char>(it->second)};
  report += std::string("\x00\x00\x00\x10\x00\x00\x00\x10", 8);
  Notify(attachedDevices, report);
}

// A reading goes out for a port set up to notify: an unused byte, the port,
// then the value as IEEE single precision, least significant byte first.
void WeDo2Peripheral::SendValue(uint8_t port) {
  const auto format = inputFormats.find(port);
  const auto value = values.find(port);
  if (format == inputFormats.end() || !format->second.notify || value == values.end()) return;
  const uint32_t bits = std::bit_cast<uint32_t>(value->second);
  std::string v{0, static_cast<char>(port)};
  for (int shift = 0; shift < 32; shift += 8) v += static_cast<char>(bits >> shift);
  Notify(sensorValues, v);
}

uint16_t WeDo2Peripheral::OnWrite(uint16_t handle, const std::string& data, bool) {
  if (handle == CccdOf(attachedDevices) && NotificationsOn(attachedDevices)) {
    // After the write's answer, as the hub does: every device plugged in.
    QTimer::singleShot(0, &context_, [this] {
      const auto ports = attached;
      for (const auto& [port, type] : ports) Announce(port);
    });
  } else if (handle == outputCommand) {
    TakeOutputCommand(data);
  } else if (handle == inputCommand) {
    TakeInputCommand(data);
  }
  return 0;
}

void WeDo2Peripheral::TakeOutputCommand(const std::string& data) {
  if (data.size() < 3 || data.size() != 3u + At(data, 2)) {
    unknownCommands.push_back(data);
    return;
  }
  const uint8_t port = At(data, 0), command = At(data, 1), length = At(data, 2);
  if ((port == 1 || port == 2) && command == kMotorPower && length == 1) {
    motorPower[port] = static_cast<int8_t>(At(data, 3));
  } else if (port == kLightPort && command == kLightIndex && length == 1) {
    lightColours.push_back(At(data, 3));
  } else if (port == kSounderPort && command == kTone && length == 4) {
    tones.push_back({U16At(data, 3), U16At(data, 5)});
  } else {
    unknownCommands.push_back(data);
  }
}

void WeDo2Peripheral::TakeInputCommand(const std::string& data) {
  if (data.size() == kInputFormatLength && At(data, 0) == kInputFormat && At(data, 1) == kInputWrite) {
    InputFormat f;
    f.type = At(data, 3);
    f.mode = At(data, 4);
    f.interval = U16At(data, 5) | static_cast<uint32_t>(U16At(data, 7)) << 16;
    f.unit = At(data, 9);
    f.notify = At(data, 10) == 1;
    inputFormats[At(data, 2)] = f;
  } else if (data.size() == 3 && At(data, 0) == kValueCommand && At(data, 1) == kValueRead) {
    valueRequests.push_back(At(data, 2));
    SendValue(At(data, 2));
  } else {
    unknownCommands.push_back(data);
  }
}

}  // namespace sim
