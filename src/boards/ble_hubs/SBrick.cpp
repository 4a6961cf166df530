#include "boards/ble_hubs/SBrick.h"

#include "bluetooth/Chrome.h"
#include "boards/ble_hubs/facade_pass_link.h"
#include "boards/ble_hubs/sbrick_frames.h"
#include "bridge/path_element.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace SBrick {
namespace {

// The device's own link decides, not the bridge's flag: the editor hears
// "connected" only while passes can reach the device.
std::string StatusLine() {
  if (Chrome::IsConnected()) return "_success " + Foreign::Foreign("SBrick Connected");
  return "_problem " + Foreign::Foreign("Veltrix plugin not communicating with SBrick");
}

ble::BleBoardTraits Traits() {
  ble::BleBoardTraits t;
  t.addressType = 0;
  t.notFoundText = "No SBrick found";
  // The first pass comes with the first command, or when the countdown of
  // the connection attempt runs out.
  t.passSoonAfterConnect = false;
  t.accepts = [](const ble::AdStructure& s) -> std::optional<std::string> {
    if (IsSBrickAdvertisement(s)) return "";  // listed by its own name
    return std::nullopt;
  };
  // Passes feed the watchdog; a device that did not take its time-out is
  // not answering as it should.
  t.setUp = [] { return std::string(setWatchdog(kWatchdogTenths) ? "" : "failed to set the watchdog"); };
  t.resetAll = [] { state.Reset_All(); };
  t.writes = [] {
    BleBoards::FacadeLink link;
    writeOutputs(state, link);
    return link.panelChanged;
  };
  t.liveText = [] { return PanelText(state); };
  return t;
}

// LED flashing, LED green, all motors on, all motors off.
void TestButton(int button) {
  if (button == 1) state.setLed(1);
  if (button == 2) state.setLed(0);
  if (button == 3) state.setAllMotorsOn();
  if (button == 4) state.setAllMotorsOff();
}

}  // namespace

ble::BleBoard& Board() {
  static ble::BleBoard board(Traits());
  return board;
}

BoardModule Module() {
  state.requestPass = [] { Board().SendSoon(); };
  BoardModule m = Board().Module();
  m.HandleScratch = HandleScratch;
  m.StopTimedBlock = [](const std::string& motorDescription) { state.StopTimedBlock(motorDescription); };
  m.TestButton = TestButton;
  return m;
}

void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  if (platform::TextEquals(HandleScratch::PathElement(path, 1), "poll")) {
    reply = PollAnswer(App::sBusy, StatusLine());
    return;
  }
  if (auto block = ApplyCommand(state, path, Foreign::ForeignToEnglish)) {
    // Past the limit of waiting blocks the block ends at once: its id is not
    // listed, and the output it switched on goes off again.
    if (!MotorDelayThread::Start(block->description, MotorDelayThread::DelayOf(block->seconds), block->jobId))
      state.StopTimedBlock(block->description);
  }
}

bool setWatchdog(int32_t tenths) {
  return Chrome::WriteDescriptorValue(Chrome::GetDescriptor(kRemoteControlUuid), WatchdogCommand(tenths));
}

}  // namespace SBrick
