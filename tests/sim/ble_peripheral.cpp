/*
 * Keeps a pretend BLE device's attribute table and answers the dongle's reads, writes and
 * notifications from it. The Add calls append attributes whose handles are their position plus
 * one, and the lookups depend on that. A write from the program is recorded, stored and passed to
 * OnWrite, whose overrides may call Notify to send a value back through the dongle.
 */
#include "sim/ble_peripheral.h"

#include <stdexcept>

#include "sim/bled112_sim.h"

namespace sim {
namespace {

constexpr const char* kPrimaryService = "2800";
constexpr const char* kCharacteristicDeclaration = "2803";
constexpr const char* kClientConfiguration = "2902";
constexpr uint8_t kNotificationsBit = 0x01;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex text, most significant digit first, as bytes least significant first.
std::string ReversedHexBytes(std::string_view text, char separator) {
  std::string digits;
  for (char c : text) {
    if (c == separator) continue;
    if (HexDigit(c) < 0) throw std::invalid_argument("not a hex digit in \"" + std::string(text) + "\"");
    digits += c;
  }
  // Two digits make one byte, so an odd count means that a digit was lost or added.
  if (digits.size() % 2) throw std::invalid_argument("odd number of hex digits in \"" + std::string(text) + "\"");
  std::string bytes;
  // Walks the digit pairs from the end: "2A00" gives 00 first and then 2A.
  for (size_t at = digits.size(); at >= 2; at -= 2)
    bytes += static_cast<char>(HexDigit(digits[at - 2]) << 4 | HexDigit(digits[at - 1]));
  return bytes;
}

}  // namespace

std::string UuidBytes(std::string_view text) { return ReversedHexBytes(text, '-'); }

// The length byte counts the type byte too, hence the plus one: the name "Lamp" becomes 05 09 4C
// 61 6D 70. One byte of length leaves room for at most 254 bytes of data.
std::string AdStructure(uint8_t type, std::string_view data) {
  std::string out;
  out += static_cast<char>(data.size() + 1);
  out += static_cast<char>(type);
  out += data;
  return out;
}

std::string AdName(std::string_view name) { return AdStructure(0x09, name); }

BlePeripheral::BlePeripheral(std::string_view macText, uint8_t addressType)
    : address_(ReversedHexBytes(macText, ':')), addressType_(addressType) {
  if (address_.size() != 6) throw std::invalid_argument("not a MAC text: " + std::string(macText));
}

BlePeripheral::~BlePeripheral() {
  // The dongle must not keep a reference to a peripheral that is gone.
  if (dongle_) dongle_->Remove(*this);
}

std::string BlePeripheral::macText() const {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string out;
  // The address is stored lowest byte first, so reading it backwards restores the printed order;
  // small letters given to the constructor come back as capitals.
  for (size_t i = address_.size(); i-- > 0;) {
    const auto b = static_cast<unsigned char>(address_[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    if (i > 0) out += ':';
  }
  return out;
}

uint16_t BlePeripheral::AddAttribute(std::string type, std::string value) {
  const auto handle = static_cast<uint16_t>(attributes_.size() + 1);
  attributes_.push_back({handle, std::move(type), std::move(value)});
  return handle;
}

uint16_t BlePeripheral::AddService(std::string_view uuid) {
  return AddAttribute(UuidBytes(kPrimaryService), UuidBytes(uuid));
}

uint16_t BlePeripheral::AddCharacteristic(std::string_view uuid, uint8_t properties, std::string value) {
  // The declaration must name the value's handle before either is added: it takes size + 1 itself
  // and the value size + 2. After a single service at handle 1, the declaration gets 2, the value
  // 3 and the configuration descriptor 4.
  const auto valueHandle = static_cast<uint16_t>(attributes_.size() + 2);
  std::string declaration;
  declaration += static_cast<char>(properties);
  declaration += static_cast<char>(valueHandle & 0xFF);
  declaration += static_cast<char>(valueHandle >> 8);
  declaration += UuidBytes(uuid);
  AddAttribute(UuidBytes(kCharacteristicDeclaration), declaration);
  AddAttribute(UuidBytes(uuid), std::move(value));
  // Two zero bytes mean that notifications are off until the program writes to the descriptor.
  if (properties & kNotify) AddAttribute(UuidBytes(kClientConfiguration), std::string(2, '\0'));
  return valueHandle;
}

uint16_t BlePeripheral::AddDescriptor(std::string_view uuid, std::string value) {
  return AddAttribute(UuidBytes(uuid), std::move(value));
}

std::string BlePeripheral::Value(uint16_t handle) const {
  if (handle == 0 || handle > attributes_.size()) return "";
  return attributes_[handle - 1].value;
}

uint16_t BlePeripheral::CccdOf(uint16_t valueHandle) const {
  const std::string declaration = UuidBytes(kCharacteristicDeclaration);
  const std::string service = UuidBytes(kPrimaryService);
  const std::string cccd = UuidBytes(kClientConfiguration);
  // Handles are one above the index, so starting at i = valueHandle looks at the attribute right
  // after the value. The next declaration or service ends the characteristic, which keeps a
  // neighbour's descriptor from being found.
  for (size_t i = valueHandle; i < attributes_.size(); ++i) {
    const GattAttribute& a = attributes_[i];
    if (a.type == declaration || a.type == service) break;
    if (a.type == cccd) return a.handle;
  }
  return 0;
}

bool BlePeripheral::NotificationsOn(uint16_t valueHandle) const {
  const uint16_t cccd = CccdOf(valueHandle);
  const std::string v = Value(cccd);
  return cccd != 0 && !v.empty() && (static_cast<uint8_t>(v[0]) & kNotificationsBit);
}

bool BlePeripheral::Notify(uint16_t valueHandle, const std::string& value) {
  // Refusing before the value is stored leaves the table untouched when nothing can be sent.
  if (!dongle_ || !NotificationsOn(valueHandle)) return false;
  if (valueHandle >= 1 && valueHandle <= attributes_.size()) attributes_[valueHandle - 1].value = value;
  return dongle_->SendNotification(*this, valueHandle, value);
}

uint16_t BlePeripheral::OnWrite(uint16_t, const std::string&, bool) { return 0; }

uint16_t BlePeripheral::TakeWrite(uint16_t handle, const std::string& data, bool withResponse) {
  // Recorded before the handle is checked, so writes() also shows attempts on handles that do not
  // exist.
  writes_.push_back({handle, data, withResponse});
  if (handle == 0 || handle > attributes_.size()) return kAttInvalidHandle;
  // Stored before OnWrite runs, so an override sees the new value in the table; an error it
  // returns does not undo the store.
  attributes_[handle - 1].value = data;
  return OnWrite(handle, data, withResponse);
}

}  // namespace sim
