// The NXT's serial link: connect with its link check, disconnect, the
// receive buffer and reply waits, exchanges one at a time, and the command
// queue.
#include "boards/mindstorms/NXT.h"

#include <memory>
#include <vector>

#include "boards/mindstorms/brick_port.h"
#include "boards/mindstorms/command_queue.h"
#include "boards/mindstorms/nxt_motorcontrol.h"
#include "bridge/BoardHost.h"
#include "bridge/BusyList.h"
#include "bridge/SerialLink.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/event_loop.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace NXT {
namespace {

enum class Check { Linked, NoAnswer, NoProgram };

const std::vector<Mindstorms::QueueEntry> kEntries =
    Mindstorms::BrickEntries<Actual_SendMotorControl_Simple, Actual_SendMotorControl_Steps, Actual_SendMotors,
                             Actual_SendPlaySoundFile, Actual_SendTone>();

// One exchange in a cooperative thread of its own, for callers on the main stack.
class Exchange : public platform::Thread {
 public:
  explicit Exchange(std::function<void()> body) : body_(std::move(body)) {}

 protected:
  void Event_Run() override { OnLink(body_); }

 private:
  std::function<void()> body_;
};

// Holds the link for one exchange, and lets go of it however the exchange ends.
struct LinkHold {
  LinkHold() { ExchangeInProgress = true; }
  ~LinkHold() { ExchangeInProgress = false; }
};

void ResetModule() {
  OldS.clear();
  for (size_t i = 0; i < 4; ++i) {
    Sensor_FirstTime[i] = false;
    Sensor_Type[i] = 0;
    Sensor_Value[i] = 0;
    Sensor_Name[i] = "None";
  }
  for (size_t i = 0; i < 3; ++i) {
    Motor_On[i] = false;
    Motor_Dir[i] = 0;
    Motor_Power[i] = 100;
    Motor_HasChanged[i] = false;
  }
  KeepAliveCounter = 0;
  motorStepping_Port = -1;
  rxFifo.clear();
  txFifo.clear();
}

// The link check: a tone that must be answered as a tone, a keep-alive, and
// on the MotorControl22 board the program start.
Check NXT_Init() {
  std::string reply;
  SpWriteBuffer(nxt::PlayTone(250, 250, nxt::kReplyWanted));
  if (!ComPort_Read(nxt::kPlayTone, reply)) return Check::NoAnswer;
  SpWriteBuffer(nxt::KeepAlive());
  if (!ComPort_Read(nxt::kKeepAlive, reply)) return Check::NoAnswer;
  if (!IsMotorControlBoard()) return Check::Linked;
  SpWriteBuffer(nxt::StartProgram(nxt::kMotorControlProgram));
  if (!ComPort_Read(nxt::kStartProgram, reply)) return Check::NoAnswer;
  if (nxt::Status(reply) != nxt::kStatusOk) return Check::NoProgram;
  return Check::Linked;
}

// Nothing follows a move any more, running or queued: their blocks must not
// wait for ever.
void FreeMoves() {
  EndMove();
  for (const std::string& jobId : Mindstorms::DropQueue(txFifo, kEntries)) BusyList::Remove(jobId);
}

// The port closes, and with it the link: lamp, status and controls are the caller's.
void CloseLink() {
  PollTimer_Stop();
  SerialLink::Close();
  FreeMoves();
}

// A brick that let a reply wait run out. The port is closed so that Connect
// opens it afresh.
void ReportNotCommunicating() {
  CloseLink();
  SerialLink::ReportNotCommunicating();
}

}  // namespace

bool IsMotorControlBoard() { return platform::TextEquals(App::useBoard, kMotorControlBoard); }

void ComPort_Start() {
  if (ComLink::flgComPortOpen) return;
  PollTimer_Stop();
  ResetModule();
  ComLink::flgComPortLinkEstablished = false;
  if (!Mindstorms::OpenBrickPort(kBaudRate)) return;

  Check check = Check::NoAnswer;
  OnLink([&check] { check = NXT_Init(); });
  // Disconnect may have come during the check.
  if (!ComLink::flgComPortOpen) return;
  if (check == Check::Linked) {
    // Commands queued during the check stay queued: the first tick sends them.
    PollTimer_Start();
    ComLink::ShowLinkEstablished();
    BoardHost::EnableTest(true);
    return;
  }
  if (check == Check::NoProgram)
    Foreign::Say(Foreign::Foreign("File MotorControl22.rxe not found on NXT!"), 0, "Veltrix");
  CloseLink();
  ComLink::SetCommsLinkStatus("Unable to connect to %1", App::useBoard, false);
  BoardHost::ResetControls();
}

void ComPort_Stop() {
  PollTimer_Stop();
  BoardHost::ShowLive("");
  // Nobody is at the controls any more: a robot must not run on. The port
  // closes while the motors-off still holds the link, so that it is the last
  // thing the brick gets: an exchange that waited for the link (a block's,
  // the tick's) then finds the port closed and writes nothing.
  bool ended = false;
  if (ComLink::flgComPortOpen)
    OnLink([&ended] {
      if (!ComLink::flgComPortOpen) return;
      SwitchAllMotorsOff();
      if (!ComLink::flgComPortOpen) return;
      CloseLink();
      ended = true;
    });
  FreeMoves();
  // A port lost meanwhile (or before, when the port's loss stops the board)
  // has been reported already.
  if (!ended) return;
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  BoardHost::ResetControls();
}

void ComPort_DataReceived(const std::string& text) {
  if (!text.empty()) rxFifo += text;
}

void SpWriteBuffer(const std::string& frame) {
  // Whatever came before belongs to no reply of this frame.
  rxFifo.clear();
  SerialLink::Write(frame);
}

bool ComPort_Read(nxt::Opcode opcode, std::string& reply, int seconds) {
  // The wait may ask again after it has been told yes: the reply, once
  // taken off the buffer, stays taken.
  bool taken = false;
  const auto complete = [&] {
    while (!taken) {
      switch (nxt::TakeReply(rxFifo, opcode, reply)) {
        case nxt::Take::Reply:
          taken = true;
          break;
        case nxt::Take::Other:
          continue;  // a late answer to an earlier command
        case nxt::Take::NeedMore:
        case nxt::Take::Bad:
          return false;
      }
    }
    return true;
  };
  const SerialLink::Wait wait = SerialLink::WaitFor(complete, seconds * 1000);
  if (wait == SerialLink::Wait::TimedOut && ComLink::flgComPortLinkEstablished) ReportNotCommunicating();
  return wait == SerialLink::Wait::Done;
}

void Pause(int64_t ticks) {
  const int64_t start = platform::Ticks();
  while (platform::Ticks() - start < ticks)
    if (!SerialLink::Pause(1000 / 60)) return;  // nothing is left to pace
}

void OnLink(const std::function<void()>& exchange) {
  if (platform::InFiber()) {
    while (ExchangeInProgress) platform::WaitUntil([] { return !ExchangeInProgress; }, -1);
    LinkHold hold;
    exchange();
    return;
  }
  auto thread = std::make_shared<Exchange>(exchange);
  thread->Run();
  platform::WaitUntil([&thread] { return !thread->IsRunning(); }, -1);
}

void Send(const std::string& name, const std::string& fields) {
  const bool idle = txFifo.empty() && !ExchangeInProgress && motorStepping_Port < 0;
  txFifo += Mindstorms::Qstr(name) + fields;
  if (idle) OnLink(RunQueue);
}

void Actual() { Mindstorms::RunEntry(txFifo, kEntries); }

void RunQueue() {
  while (!txFifo.empty() && motorStepping_Port < 0) {
    Actual();
    platform::DoEvents();
  }
}

}  // namespace NXT
