#include "boards/usb/PicoBoard.h"

#include "boards/usb/picoboard_frame.h"
#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/timer.h"

namespace PicoBoard {
namespace {

void TakeFrame(const Frame& f) {
  if (!ComLink::flgComPortLinkEstablished) ComLink::ShowLinkEstablished();
  sValueResistanceD = sScaleAnalogue(f.value[kResistanceD]);
  sValueResistanceC = sScaleAnalogue(f.value[kResistanceC]);
  sValueResistanceB = sScaleAnalogue(f.value[kResistanceB]);
  sValueButton = sScaleButton(f.value[kButton]);
  sValueResistanceA = sScaleAnalogue(f.value[kResistanceA]);
  sValueLight = sScaleLight(f.value[kLight]);
  sValueSound = sScaleSound(f.value[kSound]);
  sValueSlider = sScaleAnalogue(f.value[kSlider]);

  BoardHost::ShowLive(PanelText(f));

  sBooleanValueResistanceD = sBooleanAnalogue(f.value[kResistanceD]);
  sBooleanValueResistanceC = sBooleanAnalogue(f.value[kResistanceC]);
  sBooleanValueResistanceB = sBooleanAnalogue(f.value[kResistanceB]);
  sBooleanValueButton = sBooleanButton(f.value[kButton]);
  sBooleanValueResistanceA = sBooleanAnalogue(f.value[kResistanceA]);
}

}  // namespace

void ComPort_Start() {
  if (ComLink::flgComPortOpen) return;
  PollTimer_Stop();
  rxFifo.clear();
  ComLink::flgComPortLinkEstablished = false;

  ComLink::SerialOpenHabits habits;
  habits.baudRate = kBaudRate;
  habits.flushAfterPrefixedName = true;
  // The board may have been sending before we opened it; half a frame
  // would shift every pair after it.
  habits.discardAfterOpen = true;
  if (SerialLink::Open(habits)) PollTimer_Start();
}

void ComPort_Stop() {
  PollTimer_Stop();
  BoardHost::ShowLive("");
  if (!ComLink::flgComPortOpen) return;
  SerialLink::Close();
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  BoardHost::ResetControls();
}

void ComPort_DataReceived(const std::string& text) {
  if (text.empty()) return;
  rxFifo += text;
  if (rxFifo.size() < kFrameSize) return;  // half a frame is not an error
  // Whatever came after the eighteenth byte is no frame of ours: the next
  // request starts clean.
  const auto frame = DecodeFrame(rxFifo);
  if (!frame) {
    // Only a frame that passes the check renews the watchdog: a board that
    // sends garbage is not communicating, however much of it flows. The
    // timer runs on with what is left of its budget.
    rxFifo.clear();
    return;
  }
  PollTimer_Stop();
  TakeFrame(*frame);
  PollTimer_Start();
}

void PollTimer_Start() {
  rxFifo.clear();
  timeout = kReplyBudgetMs;
  Utility::tmr->setPeriod(kPollPeriodMs);
  Utility::tmr->setMode(platform::Timer::kModeMultiple);
}

void PollTimer_Stop() { Utility::tmr->setMode(platform::Timer::kModeOff); }

void PollTimer_Ticked() {
  timeout -= Utility::tmr->Period();
  if (timeout > 0) {
    SerialLink::Write(std::string_view(&kRequest, 1));
    return;
  }
  // Silent for the whole budget. Close the link, so that Connect opens the
  // port afresh: left open, Connect would do nothing and Disconnect would
  // find nothing to close.
  PollTimer_Stop();
  SerialLink::Close();
  SerialLink::ReportNotCommunicating();
}

}  // namespace PicoBoard
