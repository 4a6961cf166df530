// The device scan: the dongle discovers while the chooser is shown, the board
// says which devices are its own, the user picks one.
#include <unordered_set>

#include "bluetooth/BLE.h"
#include "bluetooth/ble_text.h"
#include "bridge/BoardHost.h"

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

// A crowd of devices that pass the board's filter (a hall of hubs, a stream
// of passers-by) would grow the chooser without end, and the dongle keeps
// reporting them while the editor waits for its polls: past this many rows
// new devices are left out until the next scan. No user picks from more.
constexpr size_t kMaxListedDevices = 100;

// The listed addresses once more, so that each report is looked up in the
// same short time however many came before. MAC texts are made upper-case
// from the report's bytes, so equal addresses are equal texts.
std::unordered_set<std::string> listedMacAddresses;

bool MacAddress_Listed(const std::string& mac) { return listedMacAddresses.count(mac) > 0; }

bool ListFull() { return listDeviceMacAddress.size() >= kMaxListedDevices; }

void MacAddress_Add(const std::string& mac, const std::string& name) {
  listDeviceMacAddress.push_back(mac);
  listedMacAddresses.insert(mac);
  BoardHost::ChooserAdd(mac + " - " + name);
}

void MacAddress_Clear() {
  listDeviceMacAddress.clear();
  listedMacAddresses.clear();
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
  // A full list asks the board about no one: the rest of the scan costs
  // next to nothing.
  if (!scanRunning || ListFull()) return;
  const std::optional<bgapi::ScanResponse> report = bgapi::DecodeScanResponse(f);
  if (!report) return;
  const std::string mac = ble::MacText(report->address);
  // A device is offered to the board until it accepts it once; its first
  // accepted report decides its row.
  if (MacAddress_Listed(mac)) return;
  const Chrome::onDeviceAdded callback = onDeviceAddedBLE;
  if (!callback) return;
  const std::string name = callback(*report);
  if (name.empty() || !scanRunning || ListFull() || MacAddress_Listed(mac)) return;
  MacAddress_Add(mac, name == "?" ? "" : name);
}

}  // namespace BLE

namespace Chrome {

std::string ScanForDevice() {
  BLE::MacAddress_Clear();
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
