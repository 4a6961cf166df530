#pragma once
// The Sphero Ollie and BB-8 behind the pretend BLED112 dongle: their
// advertising, their two services and the characteristics the program
// writes. A robot takes commands only once the anti-DoS characteristic has
// been given its unlock text and the wake characteristic its 1; each value
// written to the command characteristic then is read as Sphero packets with
// the Sphero simulator's own reader.
#include <cstdint>
#include <functional>
#include <string>

#include "sim/ble_peripheral.h"
#include "sim/sphero_sim.h"

namespace sim {

class SpheroBlePeripheral : public BlePeripheral {
 public:
  enum class Kind {
    Ollie,  // known by its appearance 0x1234
    BB8,  // known by its manufacturer data "30"
  };

  static constexpr const char* kRobotService = "22BB746F-2BA0-7554-2D6F-726568705327";
  static constexpr const char* kCommandUuid = "22BB746F-2BA1-7554-2D6F-726568705327";
  static constexpr const char* kBleService = "22BB746F-2BB0-7554-2D6F-726568705327";
  static constexpr const char* kTxPowerUuid = "22BB746F-2BB2-7554-2D6F-726568705327";
  static constexpr const char* kAntiDosUuid = "22BB746F-2BBD-7554-2D6F-726568705327";
  static constexpr const char* kWakeUuid = "22BB746F-2BBF-7554-2D6F-726568705327";
  static constexpr const char* kUnlockText = "011i3";

  // Robots whose radio has no transmit-power characteristic exist too.
  enum class TxPower { kPresent, kAbsent };

  // name: the complete local name it advertises after its mark; "" for none.
  SpheroBlePeripheral(Kind kind, std::string_view macText, const std::string& name,
                      TxPower txPowerCharacteristic = TxPower::kPresent);

  uint16_t command = 0, antiDos = 0, txPower = 0, wake = 0;  // 0: none

  bool unlocked() const { return unlocked_; }
  bool awake() const { return awake_; }
  // Command writes made before the robot was unlocked (refused) or woken
  // (taken, and ignored): not read.
  int lockedWrites() const { return lockedWrites_; }
  // The packets read from the command characteristic.
  const SpheroPacketLog& log() const { return log_; }
  SpheroPacketLog& log() { return log_; }

  // Runs for each good packet as it arrives, inside the program's write.
  std::function<void(const SpheroCommand&)> onPacket;

 protected:
  uint16_t OnWrite(uint16_t handle, const std::string& data, bool withResponse) override;

 private:
  bool unlocked_ = false;
  bool awake_ = false;
  int lockedWrites_ = 0;
  SpheroPacketLog log_;
};

// The two robots the tests keep in range, under the board names that drive them.
class OlliePeripheral : public SpheroBlePeripheral {
 public:
  static constexpr const char* kBoard = "Ollie";
  OlliePeripheral() : SpheroBlePeripheral(Kind::Ollie, "68:86:E7:00:00:01", "2B-0001") {}
};

class BB8Peripheral : public SpheroBlePeripheral {
 public:
  static constexpr const char* kBoard = "BB8";
  BB8Peripheral() : SpheroBlePeripheral(Kind::BB8, "C4:11:22:33:44:55", "BB-4455") {}
};

}  // namespace sim
