// The EV3's device commands: the queuing senders put one entry on the queue;
// the transmitting operations, run by the poll tick, build and write them.
#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/ev3_direct_commands.h"
#include "boards/mindstorms/command_queue.h"
#include "boards/mindstorms/ev3_reply.h"
#include "bridge/BusyList.h"
#include "bridge/ComLink.h"
#include "core/Foreign.h"
#include "platform/event_loop.h"

namespace EV3 {
namespace {

// A value that did not fit its parameter would reach the brick as another
// value: say so once and send nothing.
bool Sendable(const Ev3Command& command) {
  if (!command.Problem()) return true;
  Foreign::Say(Foreign::Foreign(command.Problem()->text, command.Problem()->args), 0, "Veltrix");
  return false;
}

void Write(Ev3Command command) {
  if (Sendable(command)) SpWriteBuffer(command.Command());
}

}  // namespace

void SendMotors() { Send("Motors", ""); }
void SendMotorControl_Simple() { Send("MotorControl_Simple", ""); }

void SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees) {
  // The editor ends the block at the first poll that does not list it, so it
  // is listed from the request on. A closed port drops the queue at the next
  // connect: a block listed then would wait for a move that never comes.
  if (ComLink::flgComPortOpen) BusyList::Add(jobId);
  Send(Mindstorms::kStepsEntry,
       Mindstorms::Qstr(jobId) + Mindstorms::Qint(port) + Mindstorms::Qint(direction) + Mindstorms::Qint(degrees));
}

void SendPlaySoundFile(const std::string& name) { Send("PlaySoundFile", Mindstorms::Qstr(name)); }
void SendTone(int32_t frequencyHz, int32_t durationMs) {
  Send("Tone", Mindstorms::Qint(frequencyHz) + Mindstorms::Qint(durationMs));
}
void SendLEDColour(int32_t pattern) { Send("LEDColour", Mindstorms::Qint(pattern)); }
void SendMindstormsRunScreen() { Send("MindstormsRunScreen", ""); }

void Actual_SendMotors() { SendMotorControl_Simple(); }

void Actual_SendMotorControl_Simple() {
  for (size_t i = 0; i < 4; ++i) {
    if (!Motor_HasChanged[i]) continue;
    Motor_HasChanged[i] = false;
    Write(MotorCommand(static_cast<int>(i), Motor_On[i], Motor_Power[i], Motor_Dir[i]));
  }
}

void Actual_SendMotorControl_Steps(const std::string& jobId, int32_t port, int32_t direction, int32_t degrees) {
  StepMove move =
      StepsCommand(port, direction, degrees, Motor_Power[port == kRobotPort ? 0 : static_cast<size_t>(port)]);
  // Nothing goes out, so nothing may keep the block waiting.
  if (!Sendable(move.command)) return BusyList::Remove(jobId);
  // One move is followed at a time: a new one ends the wait for the old.
  EndMove();
  SpWriteBuffer(move.command.Command());
  motorStepping_Port = move.polledMotor;
  motorStepping_Timeout = platform::Ticks();
  motorStepping_LastTick = motorStepping_Timeout;
  motorStepping_WaitThreadId = jobId;
}

bool Actual_SendMotorControl_Poll(int32_t port) {
  std::string reply;
  if (!Ask(ReadyPollCommand(port), reply)) return false;
  const auto busy = GlobalBytes(reply, 1);
  return busy && (*busy)[0] == 0;
}

void Actual_SendPlaySoundFile(const std::string& name) { Write(SoundFileCommand(name)); }
void Actual_SendTone(int32_t frequencyHz, int32_t durationMs) { Write(ToneCommand(frequencyHz, durationMs)); }
void Actual_SendLEDColour(int32_t pattern) { Write(LedCommand(pattern)); }
void Actual_SendMindstormsRunScreen() { Write(RunScreenCommand()); }

void Actual_SendKeepAlive() {
  Write(KeepAliveCommand());
  KeepAliveCounter = 0;
}

}  // namespace EV3
