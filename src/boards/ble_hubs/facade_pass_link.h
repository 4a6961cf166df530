#pragma once
// The link an output pass of the SBrick or the WeDo 2.0 hub writes through:
// the BLE facade, each characteristic looked up by its UUID in what the
// discovery of the current connection found.
#include "boards/ble_hubs/board_pass_link.h"

namespace BleBoards {

class FacadeLink : public PassLink {
 public:
  bool IsConnected() override;
  bool WriteWithResponse(const std::string& uuid, const std::string& bytes) override;
  bool WriteWithoutResponse(const std::string& uuid, const std::string& bytes) override;
  void UpdatePanel() override { panelChanged = true; }

  // The pass changed what the live panel shows; the board's frame brings the
  // panel up to date once the pass has ended.
  bool panelChanged = false;
};

}  // namespace BleBoards
