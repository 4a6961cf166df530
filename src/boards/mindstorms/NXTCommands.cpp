// The NXT's motor, tone, sound-file and keep-alive commands, and the
// MotorControl22 messages: front ends that queue, and the senders that the
// queue's runner and the poll tick call with the link held.
#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_motorcontrol.h"
#include "boards/mindstorms/command_queue.h"
#include "bridge/BusyList.h"
#include "bridge/ComLink.h"
#include "core/Foreign.h"
#include "platform/event_loop.h"

namespace NXT {
namespace {

constexpr int64_t kOutputPauseTicks = 2;  // after each SETOUTPUTSTATE
constexpr int64_t kRunMessagePauseTicks = 5;  // after each MotorControl22 run message
constexpr int64_t kReadyPauseTicks = 2;  // between a ready query and its MESSAGEREAD

// A MotorControl22 message and its reply, which says no more than whether
// the brick took it: it refuses it, for one, while MotorControl22 does not
// run. False when refused or not answered.
bool SendMessage(const std::string& message) {
  std::string reply;
  SpWriteBuffer(nxt::MessageWrite(nxt::kMotorControlInbox, message));
  return ComPort_Read(nxt::kMessageWrite, reply) && nxt::Status(reply) == nxt::kStatusOk;
}

// One motor's state, each board's own way, and the pause the brick needs after it.
void WriteOutputState(uint8_t i, bool on) {
  SpWriteBuffer(nxt::SetOutputState(i, on, Motor_Power[i], Motor_Dir[i] < 0));
  Pause(kOutputPauseTicks);
}

void WriteRunMessage(uint8_t i, bool on) {
  SendMessage(nxt::RunMessage(i, on, Motor_Power[i], Motor_Dir[i] < 0));
  Pause(kRunMessagePauseTicks);
}

void StartMove(const std::string& jobId, int32_t port, int32_t mode) {
  motorStepping_Port = port;
  motorStepping_Mode = mode;
  motorStepping_Timeout = platform::Ticks();
  motorStepping_LastTick = motorStepping_Timeout;
  motorStepping_WaitThreadId = jobId;
}

}  // namespace

void SendMotors() { Send("Motors", ""); }

void SendMotorControl_Simple() { Send("MotorControl_Simple", ""); }

void SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees) {
  // The editor ends the block at the first poll that does not list it, so it
  // is listed from the request on, also while the move waits on the queue.
  // On a closed port nothing would ever send the move or free the block.
  if (ComLink::flgComPortOpen) BusyList::Add(jobId);
  Send(Mindstorms::kStepsEntry,
       Mindstorms::Qstr(jobId) + Mindstorms::Qint(port) + Mindstorms::Qint(direction) + Mindstorms::Qint(degrees));
}

void SendPlaySoundFile(const std::string& name) {
  const std::string clean = Mindstorms::CleanField(name);
  if (clean.size() > nxt::kMaxFileName) {
    // The brick would take a longer name as a different file, or refuse it.
    Foreign::Say(Foreign::Foreign("The sound file name %1 is longer than the %2 characters the NXT allows.",
                                  {clean, std::to_string(nxt::kMaxFileName)}),
                 0, "Veltrix");
    return;
  }
  Send("PlaySoundFile", Mindstorms::Qstr(clean));
}

void SendTone(int32_t hz, int32_t ms) { Send("Tone", Mindstorms::Qint(hz) + Mindstorms::Qint(ms)); }

void Actual_SendMotors() {
  if (IsMotorControlBoard()) {
    SendMotorControl_Simple();
    return;
  }
  for (uint8_t i = 0; i < 3; ++i) {
    if (!Motor_HasChanged[i]) continue;
    Motor_HasChanged[i] = false;
    WriteOutputState(i, Motor_On[i]);
  }
}

void Actual_SendMotorControl_Simple() {
  for (uint8_t i = 0; i < 3; ++i) {
    if (!Motor_HasChanged[i]) continue;
    Motor_HasChanged[i] = false;
    WriteRunMessage(i, Motor_On[i]);
  }
}

void Actual_SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees) {
  std::string message;
  int32_t mode = 2;
  if (port != nxt::kRobotPort) {
    message = nxt::MoveMessage(port, Motor_Power[static_cast<size_t>(port)], direction < 1, degrees);
  } else if (direction == 0 || direction == 2) {
    message = nxt::MoveMessage(nxt::kRobotPort, Motor_Power[0], direction == 0, degrees);
  } else {
    // A turn: motor A turns half the degrees now, motor B the rest once A is done.
    message = nxt::MoveMessage(0, Motor_Power[0], direction == -1, degrees / 2);
    mode = 1;
  }
  // A move the brick did not take never ends by itself: its block ends now,
  // and the tick goes on with the sensors and the queue.
  if (!SendMessage(message)) return BusyList::Remove(jobId);
  StartMove(jobId, port, mode);
  motorStepping_Dir = direction;
  motorStepping_Steps = degrees;
}

void Actual_SendMotorControl_Steps_Mode1(const std::string& jobId, int32_t, int32_t direction, int32_t degrees) {
  if (!SendMessage(nxt::MoveMessage(1, Motor_Power[1], direction == 1, degrees - degrees / 2))) return EndMove();
  StartMove(jobId, 1, 2);
}

MoveAnswer Actual_SendMotorControl_Poll(int32_t port) {
  std::string reply;
  SpWriteBuffer(nxt::MessageWrite(nxt::kMotorControlInbox, nxt::ReadyQuery(port)));
  if (!ComPort_Read(nxt::kMessageWrite, reply)) return MoveAnswer::Running;
  // MotorControl22 no longer takes messages: it will never say ready.
  if (nxt::Status(reply) != nxt::kStatusOk) return MoveAnswer::Refused;
  Pause(kReadyPauseTicks);
  SpWriteBuffer(nxt::MessageRead(nxt::kMotorControlOutbox, 0, true));
  if (!ComPort_Read(nxt::kMessageRead, reply)) return MoveAnswer::Running;
  return nxt::ReadyAnswer(reply) ? MoveAnswer::Ready : MoveAnswer::Running;
}

void Actual_SendPlaySoundFile(const std::string& name) { SpWriteBuffer(nxt::PlaySoundFile(name)); }

void Actual_SendTone(int32_t hz, int32_t ms) { SpWriteBuffer(nxt::PlayTone(hz, ms, nxt::kNoReply)); }

void Actual_SendKeepAlive() {
  std::string reply;
  SpWriteBuffer(nxt::KeepAlive());
  ComPort_Read(nxt::kKeepAlive, reply);
  KeepAliveCounter = 0;
}

void SwitchAllMotorsOff() {
  // Each motor is written off as such, not as Motor_On says: a block that
  // comes during a pause below may switch a motor on again before the loop
  // has reached it.
  const auto write = IsMotorControlBoard() ? WriteRunMessage : WriteOutputState;
  for (uint8_t i = 0; i < 3; ++i) write(i, false);
  // What the brick has now, whatever came meanwhile.
  Motor_On.fill(false);
  Motor_HasChanged.fill(false);
}

void EndMove() {
  if (motorStepping_Port < 0) return;
  motorStepping_Port = -1;
  BusyList::Remove(motorStepping_WaitThreadId);
}

}  // namespace NXT
