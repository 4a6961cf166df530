// The editor's requests to the WeDo board: the poll answer and the commands
// that switch its outputs.
#include "boards/usb/MyMacHIDMBS.h"
#include "boards/usb/WeDo.h"
#include "bridge/path_element.h"
#include "boards/usb/wedo_outputs.h"
#include "boards/usb/wedo_poll_answer.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace WeDo {
namespace {

using HandleScratch::PathElement;

std::string StatusLine() {
  // The hub object alone decides: the answer says "connected" only while
  // reports can still reach the hub.
  if (MacHIDHandle) return "_success " + Foreign::Foreign("Wedo Connected");
  return "_problem " + Foreign::Foreign("Veltrix plugin not communicating with Wedo");
}

// "motor A".."motor D" choose that output, every other word all four.
template <typename F>
void ForChosen(const std::string& motorWord, F&& act) {
  auto outputs = Outputs();
  if (auto one = OutputOfWord(motorWord)) {
    act(outputs[*one]);
    return;
  }
  for (Output& o : outputs) act(o);
}

int32_t NewDirection(const std::string& directionWord, int32_t current) {
  if (platform::TextEquals(directionWord, "this way")) return 1;
  if (platform::TextEquals(directionWord, "that way")) return -1;
  if (platform::TextEquals(directionWord, "reverse") || platform::TextEquals(directionWord, "other way"))
    return current < 0 ? 1 : -1;
  return 0;
}

}  // namespace

void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  const std::string& command = PathElement(path, 1);
  const auto word = [&](size_t index) { return Foreign::ForeignToEnglish(PathElement(path, index)); };

  if (platform::TextEquals(command, "poll")) {
    reply = PollAnswer({sValueDistance, sValueTilt, sensorA, sensorB}, App::sBusy, StatusLine());
    return;
  }
  if (platform::TextEquals(command, "reset_all")) {
    for (Output& o : Outputs()) Stop(o);
  } else if (platform::TextEquals(command, "motorOn")) {
    SwitchOnSelection(word(2));
  } else if (platform::TextEquals(command, "motorOff")) {
    SwitchOffSelection(word(2));
  } else if (platform::TextEquals(command, "motorOnFor")) {
    // Past the limit of waiting blocks the block is answered and not run.
    if (!MotorDelayThread::HasRoom()) return;
    const std::string motorWord = word(3);
    SwitchOnSelection(motorWord);
    SendMotors();
    MotorDelayThread::Start(motorWord, MotorDelayThread::DelayOf(PathElement(path, 4)), PathElement(path, 2));
    return;
  } else if (platform::TextEquals(command, "startMotorPower")) {
    const int32_t power = platform::ToInt32(PathElement(path, 3));
    ForChosen(word(2), [&](Output& o) {
      o.power = power;
      o.on = true;
    });
  } else if (platform::TextEquals(command, "setMotorDirection")) {
    const std::string directionWord = word(3);
    ForChosen(word(2), [&](Output& o) { o.dir = NewDirection(directionWord, o.dir); });
  } else {
    return;
  }
  SendMotors();
}

}  // namespace WeDo
