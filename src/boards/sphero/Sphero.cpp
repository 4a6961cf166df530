#include "boards/sphero/Sphero.h"

#include "boards/sphero/SpheroSenders.h"
#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/timer.h"

namespace Sphero {
namespace {

// Written whole, then the pause: the robot drops packets that follow each
// other too closely. Without an open port the packet is dropped, and the
// editor's request is answered without a pause.
void WriteAndPause(const std::string& packet) {
  if (SerialLink::Sink().Send(packet)) SerialLink::Pause(kPacketPauseMs);
}

// Once the link's end has begun, the stop is the last the robot gets: a
// command still under way, a timed block or a heading turn sends no more.
void WritePacket(const std::string& packet) {
  if (!ComLink::LinkEnding()) WriteAndPause(packet);
}

}  // namespace

const SpheroSenders& Senders() {
  static const SpheroSenders senders{WritePacket};
  return senders;
}

void ComPort_Start() {
  if (ComLink::flgComPortOpen) return;
  // Blocks the editor still waits for belong to the last link.
  App::sBusy.clear();
  PollTimer_Stop();
  ComLink::flgComPortLinkEstablished = false;

  ComLink::SerialOpenHabits habits;
  habits.baudRate = kBaudRate;
  habits.cannotOpenMessage = "Cannot open serial port %1 (%2,N,8,1)";
  habits.unableToOpenStatus = "Unable to open serial port to %1";
  if (!SerialLink::Open(habits)) return;

  // The robot is never asked: an open port counts as the link.
  ComLink::ShowLinkEstablished();
  BoardHost::EnableTest(true);
  BoardHost::ShowLive("Connected");
  PollTimer_Start();
}

void ComPort_Stop() {
  PollTimer_Stop();
  BoardHost::ShowLive("");
  if (!ComLink::flgComPortOpen) return;
  // A robot left rolling would roll on without its link.
  SpheroSenders(WriteAndPause).SendHeadingAndSpeed(0, 0);
  // The pause after the packet ran the event loop: the port may be gone.
  if (!ComLink::flgComPortOpen) return;
  SerialLink::Close();
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  BoardHost::ResetControls();
}

void ComPort_DataReceived(const std::string&) {}

void PollTimer_Start() {
  Utility::tmr->setPeriod(kPollPeriodMs);
  Utility::tmr->setMode(platform::Timer::kModeMultiple);
}

void PollTimer_Stop() { Utility::tmr->setMode(platform::Timer::kModeOff); }

void PollTimer_Ticked() {}

}  // namespace Sphero
