// The NXT's poll tick: keeps the brick awake, reads the four sensor ports,
// runs the waiting commands and shows the live panel; while a degree move
// runs it only follows that move to its end.
#include <memory>

#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_sensor_table.h"
#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "core/Utility.h"
#include "platform/event_loop.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/timer.h"

namespace NXT {
namespace {

void SensorTick() {
  if (++KeepAliveCounter > kKeepAliveTicks) OnLink(Actual_SendKeepAlive);
  std::array<int32_t, 4> shown{};
  for (int32_t i = 0; i < 4; ++i) {
    const size_t p = static_cast<size_t>(i);
    int32_t v = 0;
    OnLink([&] { v = NXT_ProcessSensor(i, Sensor_Type[p]); });
    if (!ComLink::flgComPortOpen) return;  // the brick was lost during the read
    if (v != kNoReading) Sensor_Value[p] = v;
    shown[p] = Sensor_Value[p];
    platform::DoEvents();
  }
  OnLink(RunQueue);
  if (!ComLink::flgComPortLinkEstablished) return;
  const std::string table = nxt::PanelText(shown, Sensor_Name);
  if (!platform::TextEquals(table, OldS)) {
    OldS = table;
    BoardHost::ShowLive(table);
  }
}

void MoveTick() {
  const int64_t now = platform::Ticks();
  if (now - motorStepping_LastTick < kMovePollTicks) return;
  if (motorStepping_Mode == 1) {
    if (now - motorStepping_Timeout > kMoveGiveUpTicks) {
      EndMove();
      return;
    }
    motorStepping_LastTick = now;
    OnLink([] {
      const MoveAnswer answer = Actual_SendMotorControl_Poll(0);
      if (answer == MoveAnswer::Refused) EndMove();
      if (answer == MoveAnswer::Ready)
        Actual_SendMotorControl_Steps_Mode1(motorStepping_WaitThreadId, motorStepping_Port, motorStepping_Dir,
                                            motorStepping_Steps);
    });
  } else if (motorStepping_Mode == 2) {
    motorStepping_LastTick = now;
    if (now - motorStepping_Timeout > kMoveGiveUpTicks) {
      EndMove();
      return;
    }
    MoveAnswer answer = MoveAnswer::Running;
    OnLink([&answer] { answer = Actual_SendMotorControl_Poll(motorStepping_Port); });
    if (answer != MoveAnswer::Running) EndMove();
  }
}

// One tick's work, in a cooperative thread: its waits leave the loop free.
class Tick : public platform::Thread {
 public:
  static inline bool running = false;

 protected:
  void Event_Run() override {
    running = true;
    struct Done {
      ~Done() { running = false; }
    } done;
    if (motorStepping_Port < 0)
      SensorTick();
    else
      MoveTick();
    // The next tick a period after this one ended, as long as the link stands.
    if (ComLink::flgComPortLinkEstablished) PollTimer_Start();
  }
};

}  // namespace

void PollTimer_Start() {
  if (!ExchangeInProgress) rxFifo.clear();
  Utility::tmr->setPeriod(kPollPeriodMs);
  Utility::tmr->setMode(platform::Timer::kModeMultiple);
}

void PollTimer_Stop() { Utility::tmr->setMode(platform::Timer::kModeOff); }

void PollTimer_Ticked() {
  // A tick still at work (waiting for the brick) is not started twice.
  if (Tick::running) return;
  Tick::running = true;
  std::make_shared<Tick>()->Run();
}

}  // namespace NXT
