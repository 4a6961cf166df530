#include "boards/usb/PicoBoard.h"

#include <QPlainTextEdit>

#include "boards/usb/picoboard_frame.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "ui/winMain.h"

namespace PicoBoard {
namespace {

// Closes the port for this link; the lamp and status are the caller's.
void ClosePort() {
  Utility::sp->ReadAll();  // what is left belongs to no request of ours
  Utility::sp->Close();
  ComLink::flgComPortOpen = false;
  ComLink::flgComPortLinkEstablished = false;
}

void TakeFrame(const Frame& f) {
  if (!ComLink::flgComPortLinkEstablished) {
    ComLink::flgComPortLinkEstablished = true;
    ComLink::SetCommsLinkStatus("Link established with %1", App::useBoard, false);
    ComLink::SetCommsLinkLed("Green");
  }
  sValueResistanceD = sScaleAnalogue(f.value[kResistanceD]);
  sValueResistanceC = sScaleAnalogue(f.value[kResistanceC]);
  sValueResistanceB = sScaleAnalogue(f.value[kResistanceB]);
  sValueButton = sScaleButton(f.value[kButton]);
  sValueResistanceA = sScaleAnalogue(f.value[kResistanceA]);
  sValueLight = sScaleLight(f.value[kLight]);
  sValueSound = sScaleSound(f.value[kSound]);
  sValueSlider = sScaleAnalogue(f.value[kSlider]);

  QPlainTextEdit* panel = winMain::instance().txtDebug;
  panel->setPlainText(QString::fromStdString(PanelText(f)));
  panel->setVisible(true);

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
  if (ComLink::ComPort_OpenShared(habits)) PollTimer_Start();
}

void ComPort_Stop() {
  PollTimer_Stop();
  winMain::instance().txtDebug->setPlainText(QString());
  if (!ComLink::flgComPortOpen) return;
  ClosePort();
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  winMain::instance().ResetControls();
}

void ComPort_DataReceived(const std::string& text) {
  if (text.empty()) return;
  rxFifo += text;
  if (rxFifo.size() < kFrameSize) return;  // half a frame is not an error
  PollTimer_Stop();
  // Whatever came after the eighteenth byte is no frame of ours: the next
  // request starts clean.
  if (auto frame = DecodeFrame(rxFifo)) TakeFrame(*frame);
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
    Utility::sp->Write(std::string(1, kRequest));
    return;
  }
  // Silent for the whole budget. Close the link, so that Connect opens the
  // port afresh: left open, Connect would do nothing and Disconnect would
  // find nothing to close.
  PollTimer_Stop();
  if (ComLink::flgComPortOpen) ClosePort();
  ComLink::flgComPortLinkEstablished = false;
  ComLink::SetCommsLinkStatus("The %1 is not communicating", App::useBoard, false);
  ComLink::SetCommsLinkLed("Yellow");
  winMain::instance().ResetControls();
}

int32_t Port() { return kPort; }

}  // namespace PicoBoard
