// The EV3's poll tick: keep the brick awake, read the four sensor ports, run
// the command queue and show the sensor table, or, while a degree move runs,
// ask the brick whether it has ended.
#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/ev3_reply.h"
#include "bridge/BoardHost.h"
#include "core/Utility.h"
#include "platform/event_loop.h"
#include "platform/text.h"
#include "platform/timer.h"

namespace EV3 {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PanelBlock(size_t port) {
  return "Sensor" + std::to_string(port + 1) + " \t" + std::to_string(Math_Round(Sensor_Value[port])) + "\r\n   - " +
         Sensor_EV3Name[port] + "\r\n\r\n";
}

// False when the link went during the port's exchanges.
bool ReadPort(size_t i) {
  const auto port = static_cast<int32_t>(i);
  // The editor's requests run inside the exchanges' waits: an answer that
  // comes after the port was set up anew is the former sensor's.
  const std::string setUp = Sensor_ScratchName[i];
  const auto setUpChanged = [&] { return !platform::TextEquals(Sensor_ScratchName[i], setUp); };
  const std::optional<float> reading = EV3_ProcessSensor(port, Sensor_Type[i], Sensor_Mode[i]);
  if (!LinkStands()) return false;
  if (setUpChanged()) return true;
  if (!reading) {
    // An HT sensor's transfer failed: its set-up stays and the next tick
    // asks again. A loose plug keeps the last value for a moment; a sensor
    // unplugged, or a brick that runs no transfer, reads as no sensor.
    if (platform::Milliseconds() - Sensor_LastReadingMs[i] >= kHtValueLifeMs) EV3_ForgetReading(port);
    return true;
  }
  const float x = *reading;
  if (x == kNoReading) {
    if (Sensor_Initialised[i]) EV3_ClearSensorName(port);
    Sensor_Value[i] = 0;
    return true;
  }
  if (!Sensor_Initialised[i]) {
    const std::string name = Trimmed(EV3_GetSensorName(port));
    if (!LinkStands()) return false;
    if (setUpChanged()) return true;
    Sensor_Initialised[i] = true;
    Sensor_EV3Name[i] = name;
  }
  Sensor_Value[i] = x;
  Sensor_LastReadingMs[i] = platform::Milliseconds();
  return true;
}

// False when the link went meanwhile.
bool PollSensorsAndQueue() {
  if (++KeepAliveCounter > kKeepAliveTicks) Actual_SendKeepAlive();
  std::string table;
  for (size_t i = 0; i < 4; ++i) {
    if (!ReadPort(i)) return false;
    table += PanelBlock(i);
  }
  // Everything waiting goes out now, oldest first, with what the entries
  // themselves queue.
  while (!txFifo.empty()) {
    Actual();
    if (!LinkStands()) return false;
  }
  if (!platform::TextEquals(table, OldS)) {
    OldS = table;
    BoardHost::ShowLive(table);
  }
  return true;
}

void FollowMove() {
  const int64_t now = platform::Ticks();
  if (now - motorStepping_LastTick < kMovePollTicks) return;
  motorStepping_LastTick = now;
  if (now - motorStepping_Timeout > kMoveGiveUpTicks || Actual_SendMotorControl_Poll(motorStepping_Port)) EndMove();
}

void Rearm() {
  Utility::tmr->setPeriod(kPollPeriodMs);
  Utility::tmr->setMode(platform::Timer::kModeMultiple);
}

}  // namespace

void PollTimer_Start() {
  rxFifo.clear();
  Rearm();
}

void PollTimer_Stop() { Utility::tmr->setMode(platform::Timer::kModeOff); }

void PollTimer_Ticked() {
  // Called from inside a reply wait: the bytes arriving belong to that wait.
  if (ReadInProgress) return Rearm();
  if (motorStepping_Port < 0) {
    if (!PollSensorsAndQueue()) return;
  } else {
    FollowMove();
    if (!LinkStands()) return;
  }
  PollTimer_Start();
}

}  // namespace EV3
