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
// pending and call SendSoon(), and the next tick's output pass writes it;
// no pass runs before the board's set-up has ended and the link stands.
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
  // else the text shown to the user (a write the device refused or did not
  // answer). A device lost meanwhile is told as the lost link, whatever
  // this says.
  std::function<std::string()> setUp;
  // Back to the board's initial state before each connection (Reset_All).
  std::function<void()> resetAll;
  // One output pass's writes; true when something was pending (the live
  // panel is then brought up to date).
  std::function<bool()> writes;
  // What the device must still be told when the program ends a link that
  // stands (a robot's stop), written before the disconnect; none for nothing.
  std::function<void()> lastWrites;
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
  // One step of the start has returned. False when the start ends here:
  // the step failed (the user sees its text), or the link it belongs to
  // ended while it waited (dongle unplugged, Disconnect pressed, device
  // lost), which the user has already been told.
  bool Step(uint64_t start, bool ok, const std::string& failure);
  // A step of the start failed: no connection stays behind, the user sees
  // why, the link goes down.
  void Fail(const std::string& text);

  BleBoardTraits traits_;
  // How far the device is: none (idle or scanning, or the program ends the
  // link), being connected and set up, or the link stands. From the connect
  // on, a lost device is news; passes write only once the link stands.
  enum class Device { kNone, kStarting, kUp } device_ = Device::kNone;
  // Counts links: each start and each end of a link begins a new one, so a
  // start that waits while its link ends (and perhaps the user's next
  // start runs meanwhile) knows that it is over.
  uint64_t link_ = 0;
};

}  // namespace ble
