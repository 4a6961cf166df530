#include "bluetooth/BleBoard.h"

#include <algorithm>
#include <utility>

#include "bluetooth/BLE.h"
#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace ble {
namespace {

// The BLE boards tell of a failed connect and a lost link in a plain box,
// in English, as the dongle's own tools do.
void PlainMessage(const std::string& text) {
  platform::MessageDialog box;
  box.message = text;
  platform::ShowModal(box);
}

void PollTimer(int mode) {
  if (!Utility::tmr) return;
  if (mode != platform::Timer::kModeOff) Utility::tmr->setPeriod(BleBoard::kPollPeriodMs);
  Utility::tmr->setMode(mode);
}

}  // namespace

BleBoard::BleBoard(BleBoardTraits traits) : traits_(std::move(traits)) {}

BoardModule BleBoard::Module() {
  BoardModule m;
  m.ComPort_Start = [this] { ComPort_Start(); };
  m.ComPort_Stop = [this] { ComPort_Stop(); };
  m.ComPort_DataReceived = [this](const std::string& text) { ComPort_DataReceived(text); };
  m.PollTimer_Ticked = [this] { PollTimer_Ticked(); };
  return m;
}

void BleBoard::ComPort_Start() {
  if (ComLink::flgComPortOpen) return;
  BLE::rxFifo_Clear();
  ComLink::flgComPortLinkEstablished = false;
  ComLink::SerialOpenHabits habits;
  habits.baudRate = kBaudRate;
  habits.flushAfterPrefixedName = true;
  // Whatever the dongle sent before we opened is half a frame at best.
  habits.discardAfterOpen = true;
  if (!SerialLink::Open(habits)) return;

  if (traits_.resetAll) traits_.resetAll();
  Chrome::AddDelegates([this](const bgapi::ScanResponse& r) { return onDeviceAdded(r); },
                       [this](int32_t connection, int32_t reason) { onDeviceDisconnected(connection, reason); },
                       traits_.valueChanged);
  timePoll = kConnectingPassMs;
  PollTimer(platform::Timer::kModeMultiple);
  if (!traits_.statusBeforeScan.empty()) ComLink::SetCommsLinkStatus(traits_.statusBeforeScan, "", false);

  const uint64_t start = ++link_;
  const std::string address = Chrome::ScanForDevice();
  if (!Step(start, !address.empty(), traits_.notFoundText)) return;

  ComLink::SetCommsLinkStatus("Configuring %1, please wait...", App::useBoard, false);
  ComLink::SetCommsLinkLed("Green");
  device_ = Device::kStarting;
  if (!Step(start, Chrome::Connect(address, traits_.addressType), "Failed to connect")) return;
  if (!Step(start, Chrome::DiscoverCharacteristics(), "failed to discover characteristics")) return;
  if (!Step(start, Chrome::DiscoverDescriptors(), "failed to discover descriptors")) return;
  if (traits_.setUp) {
    const std::string failure = traits_.setUp();
    if (!Step(start, failure.empty(), failure)) return;
  }
  GUI_Connect(address);
  if (traits_.passSoonAfterConnect) timePoll = kPassEveryMs;
}

bool BleBoard::Step(uint64_t start, bool ok, const std::string& failure) {
  // Every step waits with the loop running; whoever ended the link meanwhile
  // has told the user, and a failure box now would overwrite that status.
  if (!ComLink::flgComPortOpen || link_ != start) return false;
  if (ok) return true;
  Fail(failure);
  return false;
}

void BleBoard::Fail(const std::string& text) {
  // The start ends with this one message: the disconnect it asks for is no
  // news, however late the dongle tells it (a device at the edge of its
  // range), also while the message is still open.
  device_ = Device::kNone;
  // A start that failed leaves no connection behind on the dongle.
  if (Chrome::IsConnected()) Chrome::Disconnect();
  PlainMessage(text);
  PollTimer(platform::Timer::kModeOff);
  GUI_Disconnect();
}

void BleBoard::ComPort_Stop() {
  // The user or the program's close ends the link: from here on a lost
  // device is no news to tell, and the ticks that come while the last
  // writes wait start no pass.
  const bool wasUp = std::exchange(device_, Device::kNone) == Device::kUp;
  if (wasUp && traits_.lastWrites) {
    // A pass's write may be waiting below this call: the device gets its
    // last words once that write has its answer.
    Chrome::WaitForRunningOperation();
    if (Chrome::IsConnected()) traits_.lastWrites();
  }
  Chrome::Disconnect();
  GUI_Disconnect();
}

void BleBoard::ComPort_DataReceived(const std::string& text) { BLE::BLED112_DataReceived(text); }

void BleBoard::GUI_Connect(const std::string& address) {
  ComLink::SetCommsLinkStatusArgs("Connected with %1 (%2)", {App::useBoard, address}, false);
  ComLink::SetCommsLinkLed("Green");
  ComLink::flgComPortLinkEstablished = true;
  device_ = Device::kUp;
  GUI_Update();
  BoardHost::EnableTest(true);
}

void BleBoard::GUI_Disconnect() {
  device_ = Device::kNone;
  ++link_;
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  BoardHost::ResetControls();
  PollTimer(platform::Timer::kModeOff);
  SerialLink::Close();
}

void BleBoard::GUI_Update() {
  if (traits_.liveText) BoardHost::ShowLive(traits_.liveText());
}

void BleBoard::onDeviceDisconnected(int32_t, int32_t reason) {
  // A device lost from the connect on is news, also while the start still
  // connects, discovers or sets it up: that step then ends without a word of
  // its own. The link the program ends itself, or one left over that the
  // scan clears, is not.
  if (device_ == Device::kNone) return;
  GUI_Disconnect();
  PlainMessage("Communication with " + App::useBoard + " was disconnected \rCode: " + std::to_string(reason));
}

void BleBoard::PollTimer_Ticked() {
  if (timePoll > 0) timePoll = std::max<int32_t>(0, timePoll - (Utility::tmr ? Utility::tmr->Period() : 0));
  if (timePoll >= 1) return;
  timePoll = kPassEveryMs;
  writeOutputs();
}

void BleBoard::writeOutputs() {
  // Nothing reaches the device before its set-up has ended (a robot still
  // locked ignores what it gets): what the editor asks meanwhile stays
  // pending for the first pass once the link stands.
  if (device_ != Device::kUp || !Chrome::IsConnected()) return;
  if (updateInProgress) {
    SendSoon();
    return;
  }
  struct InProgress {
    bool& flag;
    explicit InProgress(bool& f) : flag(f) { flag = true; }
    ~InProgress() { flag = false; }
  } inProgress(updateInProgress);
  if (traits_.writes && traits_.writes()) GUI_Update();
}

std::string BleBoard::onDeviceAdded(const bgapi::ScanResponse& report) const {
  bool accepted = false;
  std::string name;
  for (const AdStructure& s : AdStructures(report.data)) {
    if (s.type == kAdCompleteLocalName) {
      name = std::string(s.data);
      continue;
    }
    if (!traits_.accepts) continue;
    if (std::optional<std::string> fixed = traits_.accepts(s)) {
      accepted = true;
      if (!fixed->empty()) name = *fixed;
    }
  }
  if (!accepted) return "";
  return name.empty() ? "?" : name;
}

}  // namespace ble
