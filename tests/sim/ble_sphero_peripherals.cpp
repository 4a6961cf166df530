/*
 * Plays a Sphero robot that ignores commands until it is unlocked and woken. The constructor fills
 * the advertisement and the attribute table, and OnWrite sorts incoming writes by the handles
 * saved there, passing command bytes to the packet log.
 */
#include "sim/ble_sphero_peripherals.h"

namespace sim {
namespace {

constexpr uint8_t kAdAppearance = 0x19;
constexpr uint8_t kAdManufacturerData = 0xFF;

// Appearance 0x1234, least significant byte first; manufacturer data "30".
std::string Mark(SpheroBlePeripheral::Kind kind) {
  if (kind == SpheroBlePeripheral::Kind::Ollie) return AdStructure(kAdAppearance, "\x34\x12");
  return AdStructure(kAdManufacturerData, "30");
}

}  // namespace

SpheroBlePeripheral::SpheroBlePeripheral(Kind kind, std::string_view macText, const std::string& name,
                                         TxPower txPowerCharacteristic)
    : BlePeripheral(macText, kRandomAddress) {
  advertisements = {Mark(kind) + (name.empty() ? "" : AdName(name))};
  AddService("1800");
  AddCharacteristic("2A00", kRead, name);
  AddService(kRobotService);
  command = AddCharacteristic(kCommandUuid, kWrite | kWriteNoResponse);
  AddService(kBleService);
  // Without this characteristic antiDos and wake get handles two lower, so tests should use the
  // saved members rather than fixed numbers.
  if (txPowerCharacteristic == TxPower::kPresent) txPower = AddCharacteristic(kTxPowerUuid, kWrite);
  antiDos = AddCharacteristic(kAntiDosUuid, kWrite);
  wake = AddCharacteristic(kWakeUuid, kWrite);
}

uint16_t SpheroBlePeripheral::OnWrite(uint16_t handle, const std::string& data, bool) {
  if (handle == antiDos) {
    unlocked_ = data == kUnlockText;
    return 0;
  }
  if (handle == wake) {
    awake_ = data == "\x01";
    return 0;
  }
  if (handle != command) return 0;
  // A locked robot reports an error, while one that is unlocked but asleep accepts the write and
  // drops it; both are counted.
  if (!unlocked_ || !awake_) {
    ++lockedWrites_;
    return unlocked_ ? 0 : kAttWriteNotPermitted;
  }
  // One write may complete no packet or several, so only those added since this mark are passed to
  // onPacket.
  const size_t before = log_.packets().size();
  log_.Take(data);  // the program never reads an answer over BLE
  for (size_t i = before; i < log_.packets().size(); ++i)
    if (onPacket) onPacket(log_.packets()[i].command);
  return 0;
}

}  // namespace sim
