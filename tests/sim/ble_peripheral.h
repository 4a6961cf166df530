#pragma once
// A BLE peripheral behind the pretend BLED112 dongle: what it advertises, its
// GATT database and how it reacts to writes. A device (SBrick, WeDo 2.0,
// Ollie, BB-8, ...) is one file of its own with a subclass that fills these
// in its constructor and overrides OnWrite:
//
//   class LampPeripheral : public sim::BlePeripheral {
//    public:
//     LampPeripheral() : BlePeripheral("00:07:80:2E:1A:55", sim::kPublicAddress) {
//       advertisements = {AdName("Lamp") + AdStructure(0xFF, "\x98\x01")};
//       AddService("1815");
//       level = AddCharacteristic("2A58", kWrite | kNotify);
//     }
//     uint16_t level = 0;
//    protected:
//     uint16_t OnWrite(uint16_t handle, const std::string& data, bool) override {
//       if (handle == level) Notify(level, data);
//       return 0;
//     }
//   };
//
// UUIDs are given as text as a data sheet prints them ("2A00", or
// "00001524-1212-EFDE-1523-785FEABCD123"); the database holds their bytes least
// significant first, as they go over the air. Handles count up from 1 in the
// order of the Add calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Bled112Sim;

constexpr uint8_t kPublicAddress = 0;
constexpr uint8_t kRandomAddress = 1;

// ATT errors as BGAPI reports them (0x0400 + the ATT error code).
constexpr uint16_t kAttInvalidHandle = 0x0401;
constexpr uint16_t kAttWriteNotPermitted = 0x0403;

// The bytes of a UUID text, least significant first. Dashes are skipped; a
// text that is not hex digits throws, so a typo in a test fails loudly.
std::string UuidBytes(std::string_view text);

// One AD structure: length, type, data.
std::string AdStructure(uint8_t type, std::string_view data);
// The complete local name (AD type 9).
std::string AdName(std::string_view name);

struct GattAttribute {
  uint16_t handle = 0;
  std::string type;  // UUID bytes, least significant first
  std::string value;
};

class BlePeripheral {
 public:
  // Characteristic properties, as the declaration carries them.
  static constexpr uint8_t kRead = 0x02, kWriteNoResponse = 0x04, kWrite = 0x08, kNotify = 0x10;

  // The address as a MAC text, "AA:BB:CC:DD:EE:FF".
  BlePeripheral(std::string_view macText, uint8_t addressType);
  virtual ~BlePeripheral();
  BlePeripheral(const BlePeripheral&) = delete;
  BlePeripheral& operator=(const BlePeripheral&) = delete;

  std::string macText() const;
  const std::string& addressBytes() const { return address_; }  // least significant first
  uint8_t addressType() const { return addressType_; }

  // The advertising data of each report it sends while the dongle scans,
  // one scan-response event each, every round.
  std::vector<std::string> advertisements;
  int8_t rssi = -60;
  bool advertising = true;  // false: scans do not see it
  bool connectable = true;  // false: a connect to it never completes

  // The GATT database. Each returns the handle of the attribute it adds.
  uint16_t AddService(std::string_view uuid);
  // The declaration (0x2803) and the value attribute; with kNotify also its
  // client configuration descriptor (0x2902). Returns the value handle.
  uint16_t AddCharacteristic(std::string_view uuid, uint8_t properties, std::string value = {});
  uint16_t AddDescriptor(std::string_view uuid, std::string value = {});

  const std::vector<GattAttribute>& attributes() const { return attributes_; }
  // The value of an attribute; "" for a handle it does not have.
  std::string Value(uint16_t handle) const;
  // The client configuration descriptor of the characteristic with this value
  // handle; 0 when it has none.
  uint16_t CccdOf(uint16_t valueHandle) const;
  bool NotificationsOn(uint16_t valueHandle) const;

  // Every write the program made, in order.
  struct Write {
    uint16_t handle = 0;
    std::string data;
    bool withResponse = false;
  };
  const std::vector<Write>& writes() const { return writes_; }

  // Sends a value notification through the dongle, as the device does when
  // the program switched notifications on for it and the link stands. False
  // when it could not be sent for one of these reasons.
  bool Notify(uint16_t valueHandle, const std::string& value);

  // The dongle this peripheral is in range of (set by Bled112Sim::Add).
  Bled112Sim* dongle() const { return dongle_; }

 protected:
  // The reaction to a write, after its value is stored: notify, change other
  // values, or return an ATT error (0 accepts) that a write with response
  // reports. The default accepts every write.
  virtual uint16_t OnWrite(uint16_t handle, const std::string& data, bool withResponse);

 private:
  friend class Bled112Sim;
  uint16_t AddAttribute(std::string type, std::string value);
  // A write from the program: stored, recorded, handed to OnWrite.
  uint16_t TakeWrite(uint16_t handle, const std::string& data, bool withResponse);

  std::string address_;
  uint8_t addressType_ = kPublicAddress;
  std::vector<GattAttribute> attributes_;
  std::vector<Write> writes_;
  Bled112Sim* dongle_ = nullptr;
};

}  // namespace sim
