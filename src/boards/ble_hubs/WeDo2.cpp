#include "boards/ble_hubs/WeDo2.h"

#include "bluetooth/Chrome.h"
#include "boards/ble_hubs/facade_pass_link.h"
#include "boards/ble_hubs/wedo2_answer.h"
#include "boards/ble_hubs/wedo2_frames.h"
#include "bridge/path_element.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace WeDo2 {
namespace {

constexpr int32_t kRed = 9;
constexpr int32_t kBlue = 3;

// The hub's own link decides, not the bridge's flag.
std::string StatusLine() {
  if (Chrome::IsConnected()) return "_success " + Foreign::Foreign("WeDo 2.0 Connected");
  return "_problem " + Foreign::Foreign("Veltrix plugin not communicating with WeDo 2.0");
}

// The three notifying characteristics, each with what the user is told when
// it cannot be switched on. Attached devices come first: the hub announces
// what is plugged in as soon as they are on.
std::string SetUpHub() {
  const struct {
    const char* uuid;
    const char* failure;
  } kNotifications[] = {
      {kAttachedDevicesUuid, "failed to start device notifications"},
      {kSensorValuesUuid, "failed to start sensor notifications"},
      {kButtonUuid, "failed to start button notifications"},
  };
  for (const auto& n : kNotifications)
    if (!Chrome::StartCharacteristicNotifications(n.uuid)) return n.failure;
  return "";
}

ble::BleBoardTraits Traits() {
  ble::BleBoardTraits t;
  t.addressType = 0;
  t.notFoundText = "No WeDo 2.0 found";
  t.statusBeforeScan = "Press green button on top of WeDo 2.0...";
  t.accepts = [](const ble::AdStructure& s) -> std::optional<std::string> {
    if (IsHubAdvertisement(s)) return std::string(kHubName);
    return std::nullopt;
  };
  t.setUp = SetUpHub;
  t.resetAll = [] {
    // Another hub may answer this time: what the last one reported is gone.
    hub.sensors.ForgetHub();
    hub.Reset_All();
  };
  t.writes = [] {
    BleBoards::FacadeLink link;
    writeOutputs(hub, link);
    return link.panelChanged;
  };
  t.liveText = [] { return PanelText(hub); };
  t.valueChanged = onCharacteristicValueChanged;
  return t;
}

// LED red, LED blue, all motors on, all motors off.
void TestButton(int button) {
  if (button == 1) hub.setLed(kRed);
  if (button == 2) hub.setLed(kBlue);
  if (button == 3) hub.setAllMotorsOn();
  if (button == 4) hub.setAllMotorsOff();
}

}  // namespace

ble::BleBoard& Board() {
  static ble::BleBoard board(Traits());
  return board;
}

BoardModule Module() {
  hub.requestPass = [] { Board().SendSoon(); };
  BoardModule m = Board().Module();
  m.HandleScratch = HandleScratch;
  m.StopTimedBlock = [](const std::string& description) { hub.StopTimedBlock(description); };
  m.TestButton = TestButton;
  return m;
}

void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  if (platform::TextEquals(HandleScratch::PathElement(path, 1), "poll")) {
    reply = PollAnswer(hub.sensors, App::sBusy, StatusLine());
    return;
  }
  const CommandEnv env{Foreign::ForeignToEnglish, [](int32_t low, int32_t high) {
                         return static_cast<int32_t>(App::Randomizer->InRange(low, high));
                       }};
  if (auto block = ApplyCommand(hub, path, env)) {
    // Past the limit of waiting blocks the block ends at once: its id is not
    // listed, and the output it switched on goes off again.
    if (!MotorDelayThread::Start(block->description, MotorDelayThread::DelayOf(block->seconds), block->jobId))
      hub.StopTimedBlock(block->description);
  }
}

void onCharacteristicValueChanged(int32_t, int32_t handle, const std::string& value) {
  if (DecodeNotification(hub.sensors, handle, value)) Board().GUI_Update();
}

}  // namespace WeDo2
