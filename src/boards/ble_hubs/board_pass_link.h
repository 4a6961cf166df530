#pragma once
// What the output pass of a BLE board needs of its link: whether it still
// stands, and writes to a characteristic named by its UUID. Each write waits
// for the dongle while the event loop runs, so the editor's commands, poll
// ticks and notifications may change the board's state inside it. The module
// hands the BLE facade in; tests hand a recorder.
#include <string>

namespace BleBoards {

class PassLink {
 public:
  virtual ~PassLink() = default;
  virtual bool IsConnected() = 0;
  // Written with the device's acknowledgement.
  virtual bool WriteWithResponse(const std::string& uuid, const std::string& bytes) = 0;
  // Written as a command the device does not answer.
  virtual bool WriteWithoutResponse(const std::string& uuid, const std::string& bytes) = 0;
  // Something the live panel shows may have changed.
  virtual void UpdatePanel() = 0;
};

}  // namespace BleBoards
