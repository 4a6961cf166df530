// The EV3's link: opening and checking it, the receive buffer and the reply
// wait, the command queue, and letting the link go.
#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/brick_port.h"
#include "boards/mindstorms/ev3_direct_commands.h"
#include "boards/mindstorms/ev3_reply.h"
#include "bridge/BoardHost.h"
#include "bridge/BusyList.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/App.h"
#include "platform/event_loop.h"

namespace EV3 {
namespace {

// Nothing more goes out on this link: the timer stops, and the blocks that
// wait for a move, running or queued, are freed.
void LetLinkGo() {
  PollTimer_Stop();
  EndMove();
  DropQueue();
}

void ResetState() {
  ReadInProgress = false;
  OldS.clear();
  for (size_t i = 0; i < 4; ++i) {
    EV3_ClearSensorName(static_cast<int32_t>(i));
    Sensor_Type[i] = 0;
    Motor_On[i] = false;
    Motor_Dir[i] = 0;
    Motor_Power[i] = 100;
    Motor_HasChanged[i] = false;
  }
  KeepAliveCounter = 0;
  motorStepping_Port = -1;
  rxFifo.clear();
  txFifo.clear();
  ComLink::flgComPortLinkEstablished = false;
  ComLink::flgComPortOpen = false;
}

// Called after a reply wait ran out: a brick silent for the whole budget is
// reported once, and the port closed, so that Connect opens it afresh.
void CheckSilence() {
  if (!ComLink::flgComPortLinkEstablished) return;
  if (platform::Milliseconds() - lastAnswerMs < kSilenceBudgetMs) return;
  LetLinkGo();
  SerialLink::Close();
  SerialLink::ReportNotCommunicating();
}

}  // namespace

bool LinkStands() { return ComLink::flgComPortOpen && ComLink::flgComPortLinkEstablished; }

void ComPort_Start() {
  if (ComLink::flgComPortOpen) return;
  PollTimer_Stop();
  ResetState();
  if (!Mindstorms::OpenBrickPort(kBaudRate)) return;

  const bool answered = EV3_Init();
  if (!ComLink::flgComPortOpen) return;  // disconnected during the check
  if (!answered) {
    LetLinkGo();
    SerialLink::Close();
    ComLink::SetCommsLinkStatus("Unable to connect to %1", App::useBoard, false);
    BoardHost::ResetControls();
    return;
  }
  // The link check's tone stays queued: the first tick plays it.
  lastAnswerMs = platform::Milliseconds();
  PollTimer_Start();
  ComLink::ShowLinkEstablished();
  BoardHost::EnableTest(true);
}

void ComPort_Stop() {
  LetLinkGo();
  BoardHost::ShowLive("");
  if (!ComLink::flgComPortOpen) return;
  // Motors left running would run on after we have gone.
  SpWriteBuffer(StopAllCommand().Command());
  SerialLink::Close();
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  BoardHost::ResetControls();
}

void ComPort_DataReceived(const std::string& text) { rxFifo += text; }

void SpWriteBuffer(const std::string& frame) {
  rxFifo.clear();  // a reply starts at the first byte of the buffer
  SerialLink::Write(frame);
}

bool ComPort_Read(uint16_t counter, std::string& reply, int seconds) {
  // The wait may ask again after it has been told yes: the reply, once
  // taken off the buffer, stays taken.
  bool taken = false;
  const auto complete = [&] {
    while (!taken) {
      const Take take = TakeReply(rxFifo, counter, reply);
      if (take == Take::NeedMore) return false;
      taken = take == Take::Reply;  // another is a late answer to a request given up
    }
    return true;
  };
  ReadInProgress = true;
  const SerialLink::Wait result = SerialLink::WaitFor(complete, seconds * 1000);
  ReadInProgress = false;
  if (result == SerialLink::Wait::LinkGone) return false;
  if (result == SerialLink::Wait::Done) {
    lastAnswerMs = platform::Milliseconds();
    return true;
  }
  CheckSilence();
  return false;
}

bool Ask(Ev3Command query, std::string& reply) {
  // A late answer to a request that timed out must not pass for the answer
  // to this one, so every request has a counter of its own.
  query.SetMessageCounter(++messageCounter);
  SpWriteBuffer(query.Command());
  return ComPort_Read(messageCounter, reply, kReplyWaitSeconds);
}

bool EV3_Init() {
  SendTone(500, 250);
  return EV3_GetBattery(0) != 0;
}

void EndMove() {
  if (motorStepping_Port < 0) return;
  motorStepping_Port = -1;
  BusyList::Remove(motorStepping_WaitThreadId);
}

}  // namespace EV3
