#pragma once
// A pretend BLE link for the boards' output passes: it records every write
// with its characteristic, can run something inside a write (as the event
// loop runs the editor's commands while a real write waits), and can lose the
// link after a number of writes.
#include <functional>
#include <string>
#include <vector>

#include "boards/ble_hubs/board_pass_link.h"
#include "sim/hex.h"

class PassRecorder : public BleBoards::PassLink {
 public:
  struct Write {
    std::string uuid;
    std::string hex;
    bool withResponse;
  };

  std::vector<Write> writes;
  int panelUpdates = 0;
  bool connected = true;
  int writesBeforeLoss = -1;  // the link drops after this many writes; -1 never
  std::function<void()> duringWrite;  // runs inside the next write, once

  bool IsConnected() override { return connected; }
  bool WriteWithResponse(const std::string& uuid, const std::string& bytes) override {
    return Record(uuid, bytes, true);
  }
  bool WriteWithoutResponse(const std::string& uuid, const std::string& bytes) override {
    return Record(uuid, bytes, false);
  }
  void UpdatePanel() override { ++panelUpdates; }

  std::vector<std::string> Hex() const {
    std::vector<std::string> out;
    for (const Write& w : writes) out.push_back(w.hex);
    return out;
  }

 private:
  bool Record(const std::string& uuid, const std::string& bytes, bool withResponse) {
    writes.push_back({uuid, toHex(bytes), withResponse});
    if (duringWrite) std::exchange(duringWrite, nullptr)();
    if (writesBeforeLoss >= 0 && static_cast<int>(writes.size()) >= writesBeforeLoss) connected = false;
    return true;
  }
};
