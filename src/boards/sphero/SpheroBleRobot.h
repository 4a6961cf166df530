#pragma once
// A Sphero robot over BLE, through the BLED112 dongle: the Ollie and the
// BB-8 are one of these each, with their own texts and state. The five
// Sphero senders never write at once: each makes its packet the one pending
// packet (the newest replaces one not yet written), and the next poll tick
// writes it to the robot's command characteristic.
#include <cstdint>
#include <string>
#include <vector>

#include "bluetooth/BleBoard.h"
#include "boards/sphero/SpheroSenders.h"
#include "bridge/BoardModules.h"

struct SpheroBleTexts {
  const char* notFound;  // the scan found no robot
  const char* pollSuccess;
  const char* pollProblem;
  const char* connected;  // the live panel while connected
};

class SpheroBleRobot {
 public:
  // The robots' characteristics.
  static constexpr const char* kCommandUuid = "22BB746F-2BA1-7554-2D6F-726568705327";
  static constexpr const char* kAntiDosUuid = "22BB746F-2BBD-7554-2D6F-726568705327";
  static constexpr const char* kTxPowerUuid = "22BB746F-2BB2-7554-2D6F-726568705327";
  static constexpr const char* kWakeUuid = "22BB746F-2BBF-7554-2D6F-726568705327";
  static constexpr uint8_t kTxPower = 7;
  static constexpr uint8_t kWake = 1;

  explicit SpheroBleRobot(SpheroBleTexts texts);

  // The board's row: the BLE link, the Sphero commands, timed blocks and the
  // test window.
  BoardModule Module();
  const SpheroSenders& Senders() const { return senders_; }
  ble::BleBoard& Board() { return board_; }

  void HandleScratch(std::string& reply, const std::vector<std::string>& path);

  // The pending packet: whole, as the robot gets it.
  std::string pendingData;
  bool sendPending = false;

 private:
  void SendPacket(const std::string& packet);
  std::string writeUnlock();
  bool writeOutputs();
  void Reset_All();
  void StopRolling();

  SpheroBleTexts texts_;
  SpheroSenders senders_;
  ble::BleBoard board_;
  // Counts queued packets, so that a pass knows whether the packet it wrote
  // is still the pending one when its write returns.
  uint64_t queued_ = 0;
};
