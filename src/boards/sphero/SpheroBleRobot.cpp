#include "boards/sphero/SpheroBleRobot.h"

#include <optional>

#include "bluetooth/Chrome.h"
#include "boards/sphero/SpheroCommands.h"
#include "bridge/path_element.h"
#include "config.h"
#include "platform/text.h"

namespace {

constexpr uint8_t kAdAppearance = 0x19;
constexpr uint8_t kAdManufacturerData = 0xFF;

// Either board lists both robots: an Ollie by its appearance 0x1234 (least
// significant byte first), a BB-8 by its manufacturer data "30".
std::optional<std::string> IsSpheroRobot(const ble::AdStructure& s) {
  const auto startsWith = [&](uint8_t a, uint8_t b) {
    return s.data.size() >= 2 && static_cast<uint8_t>(s.data[0]) == a && static_cast<uint8_t>(s.data[1]) == b;
  };
  if (s.type == kAdAppearance && startsWith(0x34, 0x12)) return "Ollie";
  if (s.type == kAdManufacturerData && startsWith(0x33, 0x30)) return "BB8";
  return std::nullopt;
}

}  // namespace

SpheroBleRobot::SpheroBleRobot(SpheroBleTexts texts)
    : texts_(texts),
      senders_([this](const std::string& packet) { SendPacket(packet); }),
      board_({.addressType = 1,
              .notFoundText = texts.notFound,
              .accepts = IsSpheroRobot,
              .setUp = [this] { return writeUnlock(); },
              .resetAll = [this] { Reset_All(); },
              .writes = [this] { return writeOutputs(); },
              .lastWrites = [this] { StopRolling(); },
              .liveText = [this] { return std::string(Chrome::IsConnected() ? texts_.connected : ""); }}) {}

BoardModule SpheroBleRobot::Module() {
  BoardModule m = board_.Module();
  m.HandleScratch = [this](std::string& reply, const std::vector<std::string>& path) { HandleScratch(reply, path); };
  m.StopTimedBlock = [this](const std::string& motorDescription) {
    SpheroCommands::StopTimedBlock(senders_, motorDescription);
  };
  m.TestButton = [this](int button) { SpheroCommands::TestButton(senders_, button); };
  m.TestClose = [this] { senders_.SendTailLedOff(); };
  return m;
}

void SpheroBleRobot::SendPacket(const std::string& packet) {
  pendingData = packet;
  sendPending = true;
  ++queued_;
  board_.SendSoon();
}

std::string SpheroBleRobot::writeUnlock() {
  // The robot ignores commands until it has its unlock text and has been
  // woken: one that did not take either would not move, so the start ends
  // there.
  if (!Chrome::WriteDescriptorValue(Chrome::GetDescriptor(kAntiDosUuid), config::kSpheroBleUnlock))
    return "failed to unlock the robot";
  // The transmit power only sets the radio's range, and the robot obeys
  // without it: one that lacks the characteristic is not written, one that
  // refuses it still connects.
  if (const int32_t txPower = Chrome::GetDescriptor(kTxPowerUuid); txPower >= 0)
    Chrome::WriteDescriptorValue(txPower, std::string(1, static_cast<char>(kTxPower)));
  if (!Chrome::WriteDescriptorValue(Chrome::GetDescriptor(kWakeUuid), std::string(1, static_cast<char>(kWake))))
    return "failed to wake the robot";
  return "";
}

bool SpheroBleRobot::writeOutputs() {
  if (!sendPending) return false;
  const int32_t handle = Chrome::GetDescriptor(kCommandUuid);
  if (!Chrome::IsConnected()) return false;
  const uint64_t written = queued_;
  Chrome::WriteDescriptorValue(handle, pendingData);
  // A packet queued while the write waited is still pending: the next tick
  // writes it.
  if (queued_ == written) sendPending = false;
  return true;
}

void SpheroBleRobot::Reset_All() { senders_.SendHeadingAndSpeed(0, 0); }

void SpheroBleRobot::StopRolling() {
  // A robot left rolling would roll on without its link: the stop goes out
  // now, not at a tick that will not come.
  Reset_All();
  writeOutputs();
}

void SpheroBleRobot::HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  const std::string& command = HandleScratch::PathElement(path, 1);
  if (platform::TextEquals(command, "poll")) {
    // Only this board's lines: the bridge's status line goes.
    reply = SpheroCommands::PollLines(Chrome::IsConnected(), texts_.pollSuccess, texts_.pollProblem);
    return;
  }
  // The lights keep their state: only the roll stops.
  if (platform::TextEquals(command, "reset_all")) return Reset_All();
  SpheroCommands::Handle(senders_, path);
}
