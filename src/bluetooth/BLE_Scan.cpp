// The device scan: the dongle discovers while the chooser is shown, the board
// says which devices are its own, the user picks one.
#include "bluetooth/BLE.h"
#include "bluetooth/ble_text.h"
#include "bridge/BoardHost.h"
#include "platform/text.h"

namespace BLE {
namespace {

constexpr uint8_t kNotDiscoverable = 0, kNotConnectable = 0;
constexpr uint16_t kScanInterval = 200, kScanWindow = 200;  // x 0.625 ms = 125 ms
constexpr uint8_t kActiveScanning = 1;
constexpr uint8_t kGenericDiscovery = 1;
constexpr uint8_t kNoConnection = 0;

// Devices are listed only while a scan runs: a report that comes after the
// user answered must not open a chooser that nobody waits for.
bool scanRunning = false;

int32_t MacAddress_LookUp(const std::string& mac) {
  for (size_t i = listDeviceMacAddress.size(); i-- > 0;)
    if (platform::TextEquals(listDeviceMacAddress[i], mac)) return int32_t(i);
  return -1;
}

void MacAddress_Add(const std::string& mac, const std::string& name) {
  listDeviceMacAddress.push_back(mac);
  BoardHost::ChooserAdd(mac + " - " + name);
}

// Puts the dongle into discovery. The first and third commands clean up
// whatever state the dongle is in (a discovery or connect attempt still
// running, a connection left over), so their "wrong state" and "not
// connected" answers are expected; only a missing answer counts there.
bool Chrome_StartScanning() {
  if (!Request(bgapi::ble_cmd_gap_end_procedure_06_04(), kScanCommandBudgetMs)) return false;
  if (!Command(bgapi::ble_cmd_gap_set_mode_06_01(kNotDiscoverable, kNotConnectable), kScanCommandBudgetMs))
    return false;
  if (!Request(bgapi::ble_cmd_connection_disconnect_03_00(kNoConnection), kScanCommandBudgetMs)) return false;
  if (!Command(bgapi::ble_cmd_gap_set_scan_parameters_06_07(kScanInterval, kScanWindow, kActiveScanning),
               kScanCommandBudgetMs))
    return false;
  return Command(bgapi::ble_cmd_gap_discover_06_02(kGenericDiscovery), kScanCommandBudgetMs);
}

void Chrome_StopScanning() { Request(bgapi::ble_cmd_gap_end_procedure_06_04(), kStopScanBudgetMs); }

}  // namespace

void ble_evt_gap_scan_response_06_00(const bgapi::Frame& f) {
  if (!scanRunning) return;
  const std::optional<bgapi::ScanResponse> report = bgapi::DecodeScanResponse(f);
  if (!report) return;
  const std::string mac = ble::MacText(report->address);
  // A device is offered to the board until it accepts it once; its first
  // accepted report decides its row.
  if (MacAddress_LookUp(mac) >= 0) return;
  const Chrome::onDeviceAdded callback = onDeviceAddedBLE;
  if (!callback) return;
  const std::string name = callback(*report);
  if (name.empty() || !scanRunning || MacAddress_LookUp(mac) >= 0) return;
  MacAddress_Add(mac, name == "?" ? "" : name);
}

}  // namespace BLE

namespace Chrome {

std::string ScanForDevice() {
  BLE::listDeviceMacAddress.clear();
  BoardHost::ChooserOpen();
  BLE::scanRunning = true;
  std::string chosen;
  if (BLE::Chrome_StartScanning()) {
    chosen = BoardHost::ChooserShowModal();
  } else {
    // A dongle that does not scan would leave the user an empty list.
    BoardHost::ChooserClose();
  }
  BLE::scanRunning = false;
  BLE::Chrome_StopScanning();
  return chosen;
}

}  // namespace Chrome
