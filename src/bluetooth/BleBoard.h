#pragma once
// The shape the four BLE boards (SBrick, WeDo 2.0, Ollie, BB8) share: open
// the dongle's port, let the user choose the device, connect and discover it,
// show the link, run the output pass on the poll timer, and report a lost
// link. A board module keeps one BleBoard with its own traits and adds its
// Scratch commands, its set-up and its writes:
//
//   ble::BleBoard& Board() {
//     static ble::BleBoard board({.addressType = 0, .notFoundText = "No SBrick found", ...});
//     return board;
//   }
//   BoardModule SBrick::Module() {
//     BoardModule m = Board().Module();
//     m.HandleScratch = ...;
//     return m;
//   }
//
// Commands never write to the device: they change the board's state, mark it
// pending and call SendSoon(), and the next tick's output pass writes it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bluetooth/Chrome.h"
#include "bluetooth/advertising_data.h"
#include "bridge/BoardModules.h"

namespace ble {

struct BleBoardTraits {
  int32_t addressType = 0;  // 0 public, 1 random: how Connect names the device
  std::string notFoundText;  // shown when the scan yields no device: "No SBrick found"
  std::string statusBeforeScan;  // a status shown before the scan, "" for none
  // After connecting, the first pass comes at the third tick; false leaves
  // the countdown from the connection attempt running (SBrick).
  bool passSoonAfterConnect = true;

  // Says whether an AD structure marks a device of this board: nothing when
  // it does not; "" when it does and the device keeps its advertised name
  // (or none); a text when it does and the device is listed under that name.
  std::function<std::optional<std::string>(const AdStructure&)> accepts;
  // The board's set-up once the device is discovered: "" when it went well,
  // else the text shown to the user.
  std::function<std::string()> setUp;
  // Back to the board's initial state before each connection (Reset_All).
  std::function<void()> resetAll;
  // One output pass's writes; true when something was pending (the live
  // panel is then brought up to date).
  std::function<bool()> writes;
  // The live panel's text for the board's state.
  std::function<std::string()> liveText;
  // Values the device notifies or a read returns.
  Chrome::onCharacteristicValueChanged valueChanged;
};

class BleBoard {
 public:
  explicit BleBoard(BleBoardTraits traits);

  // The link part of the board's row; the board adds HandleScratch,
  // StopTimedBlock and its test buttons.
  BoardModule Module();

  void ComPort_Start();
  void ComPort_Stop();
  void ComPort_DataReceived(const std::string& text);
  void PollTimer_Ticked();
  // The live panel, rewritten when its text changed.
  void GUI_Update();

  // A command wants its effect sent at the next tick.
  void SendSoon() { timePoll = 1; }

  // Countdown in ms to the next output pass.
  int32_t timePoll = 0;
  // An output pass is running.
  bool updateInProgress = false;

  // The walk over a scanned device's advertising data: the name it is
  // listed under, "?" for a device of this board without a name, "" for a
  // device of another kind.
  std::string onDeviceAdded(const bgapi::ScanResponse& report) const;

  static constexpr int kPollPeriodMs = 100;
  static constexpr int32_t kPassEveryMs = 250;  // the pass runs on every third tick
  static constexpr int32_t kConnectingPassMs = 50000;
  static constexpr int32_t kBaudRate = 38400;

 private:
  void GUI_Connect(const std::string& address);
  void GUI_Disconnect();
  void onDeviceDisconnected(int32_t connection, int32_t reason);
  void writeOutputs();
  // A step of the connect failed: the user sees why, the link goes down.
  void Fail(const std::string& text);

  BleBoardTraits traits_;
  bool linkUp_ = false;  // between "connected" and the next disconnect
  bool stopping_ = false;  // the program itself ends the link
};

}  // namespace ble
