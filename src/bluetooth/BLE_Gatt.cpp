// The facade's connection, discovery, lookups and writes.
#include <utility>

#include "bluetooth/BLE.h"
#include "bluetooth/ble_text.h"
#include "platform/text.h"

namespace Chrome {
namespace {

// Connection parameters, in BGAPI units: 1.25 ms for the interval, 10 ms for
// the supervision time-out.
constexpr uint16_t kIntervalMin = 60;  // 75 ms
constexpr uint16_t kIntervalMax = 76;  // 95 ms
constexpr uint16_t kSupervisionTimeout = 100;  // 1 s
constexpr uint16_t kLatency = 0;
constexpr uint16_t kFirstHandle = 1, kLastHandle = 0xFFFF;
const std::string kCharacteristicDeclarationUuid("\x03\x28", 2);  // 0x2803, low byte first
const std::string kNotificationsOn("\x01\x00", 2);  // notifications on, indications off
constexpr const char* kClientConfiguration = "2902";
constexpr const char* kPrimaryService = "2800";
constexpr const char* kCharacteristicDeclaration = "2803";

// Encoded handle: the connection above the 16-bit attribute handle, so every
// attribute handle of any connection has one.
int32_t Encode(uint16_t handle) { return int32_t(BLE::CurrentConnection) << 16 | handle; }
uint8_t ConnectionOf(int32_t encoded) { return static_cast<uint8_t>(encoded >> 16); }
uint16_t HandleOf(int32_t encoded) { return static_cast<uint16_t>(encoded & 0xFFFF); }

// The dongle took a connect and still tries to reach the device: it goes on
// trying until told to stop, and would hold a device that comes into reach
// later for nobody.
bool connectAttemptRunning = false;

// Ends the connection attempt, if one still runs; the dongle says "wrong
// state" when it has just ended by itself, which is fine here.
void EndConnectAttempt() {
  if (!std::exchange(connectAttemptRunning, false)) return;
  BLE::Request(bgapi::ble_cmd_gap_end_procedure_06_04(), BLE::kDisconnectBudgetMs);
}

bool Discover(std::map<uint16_t, std::string>& table, const std::string& frame) {
  table.clear();
  return BLE::Procedure(frame, BLE::kDiscoveryBudgetMs);
}

}  // namespace

void AddDelegates(onDeviceAdded added, onDeviceDisconnected disconnected, onCharacteristicValueChanged changed) {
  BLE::onDeviceAddedBLE = std::move(added);
  BLE::onDeviceDisconnectedBLE = std::move(disconnected);
  BLE::onCharacteristicValueChangedBLE = std::move(changed);
}

bool Connect(const std::string& macText, int32_t addressType) {
  BLE::flgConnected = false;
  BLE::CurrentConnection = 0;
  const std::optional<std::string> address = ble::MacBytes(macText);
  if (!address) return false;
  const std::string frame = bgapi::ble_cmd_gap_connect_direct_06_03(
      *address, static_cast<uint8_t>(addressType), kIntervalMin, kIntervalMax, kSupervisionTimeout, kLatency);
  // The response comes at once with the handle (the link takes it as the
  // current connection); the link stands only when the device answered,
  // which the status event tells. The dongle may be trying from the moment
  // it has the command, so an end that comes before the response (a dongle
  // slow to answer) ends the attempt too.
  connectAttemptRunning = true;
  const std::optional<bgapi::Frame> answer = BLE::Request(frame, BLE::kConnectBudgetMs);
  const std::optional<bgapi::ConnectResponse> response = answer ? bgapi::DecodeConnectResponse(*answer) : std::nullopt;
  if (!response) {
    // Never answered (or the link ended meanwhile): the dongle may have the
    // command all the same.
    EndConnectAttempt();
    return false;
  }
  if (response->result != 0) {
    connectAttemptRunning = false;  // refused: nothing runs
    return false;
  }
  BLE::WaitFor([] { return BLE::flgConnected; }, BLE::kConnectBudgetMs);
  if (BLE::flgConnected) {
    connectAttemptRunning = false;
    return true;
  }
  EndConnectAttempt();
  return false;
}

void Disconnect() {
  // Disconnect or the window's close may come while the connect still waits.
  EndConnectAttempt();
  BLE::BLED112_Write(bgapi::ble_cmd_connection_disconnect_03_00(BLE::CurrentConnection));
  // The disconnected event clears the flag (and calls the board) inside this wait.
  BLE::WaitFor([] { return !BLE::flgConnected; }, BLE::kDisconnectBudgetMs);
  BLE::flgConnected = false;
}

bool IsConnected() { return BLE::flgConnected; }

void WaitForRunningOperation() {
  // A write waits for the dongle's response, then for the completion: each
  // wait ends Waiting() at its own moment, this budget only bounds the two.
  BLE::WaitFor([] { return !BLE::Waiting() || !BLE::flgConnected; }, 2 * BLE::kWriteBudgetMs);
}

bool DiscoverCharacteristics() {
  struct Filling {
    Filling() { BLE::discoveringCharacteristics = true; }
    ~Filling() { BLE::discoveringCharacteristics = false; }
  } filling;
  return Discover(BLE::listCharacteristics,
                  bgapi::ble_cmd_attclient_read_by_type_04_02(BLE::CurrentConnection, kFirstHandle, kLastHandle,
                                                              kCharacteristicDeclarationUuid));
}

bool DiscoverDescriptors() {
  return Discover(BLE::listDescriptors,
                  bgapi::ble_cmd_attclient_find_information_04_03(BLE::CurrentConnection, kFirstHandle, kLastHandle));
}

int32_t GetDescriptor(const std::string& uuid) {
  for (auto it = BLE::listDescriptors.rbegin(); it != BLE::listDescriptors.rend(); ++it)
    if (platform::TextEquals(it->second, uuid)) return Encode(it->first);
  return -1;
}

int32_t GetHandleFromCharacteristicUuid(const std::string& characteristicUuid, const std::string& descriptorUuid) {
  uint16_t valueHandle = 0;
  for (auto it = BLE::listCharacteristics.rbegin(); it != BLE::listCharacteristics.rend(); ++it) {
    if (!platform::TextEquals(it->second, characteristicUuid)) continue;
    valueHandle = it->first;
    break;
  }
  if (valueHandle == 0) return -1;
  if (descriptorUuid.empty()) return Encode(valueHandle);
  // The characteristic's descriptors follow its value, up to the next
  // service or characteristic.
  for (auto it = BLE::listDescriptors.upper_bound(valueHandle); it != BLE::listDescriptors.end(); ++it) {
    if (platform::TextEquals(it->second, descriptorUuid)) return Encode(it->first);
    if (platform::TextEquals(it->second, kPrimaryService) ||
        platform::TextEquals(it->second, kCharacteristicDeclaration))
      return -1;
  }
  return -1;
}

bool StartCharacteristicNotifications(const std::string& characteristicUuid) {
  return WriteDescriptorValue(GetHandleFromCharacteristicUuid(characteristicUuid, kClientConfiguration),
                              kNotificationsOn);
}

bool WriteDescriptorValue(int32_t encodedHandle, const std::string& data) {
  if (encodedHandle < 0 || data.size() > bgapi::kMaxWriteData) return false;
  return BLE::Procedure(
      bgapi::ble_cmd_attclient_attribute_write_04_05(ConnectionOf(encodedHandle), HandleOf(encodedHandle), data),
      BLE::kWriteBudgetMs, HandleOf(encodedHandle));
}

bool Write(int32_t encodedHandle, const std::string& data) {
  if (encodedHandle < 0 || data.size() > bgapi::kMaxWriteData) return false;
  return BLE::Command(bgapi::ble_cmd_attclient_write_04_06(ConnectionOf(encodedHandle), HandleOf(encodedHandle), data),
                      BLE::kWriteBudgetMs);
}

}  // namespace Chrome
