#include "boards/usb/WeDo.h"

#include <QCoreApplication>
#include <QTimer>

#include "boards/usb/MyMacHIDMBS.h"
#include "boards/usb/wedo_input_report.h"
#include "boards/usb/wedo_output_report.h"
#include "boards/usb/wedo_outputs.h"
#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/event_loop.h"
#include "platform/timer.h"

namespace WeDo {
namespace {

constexpr const char* kTitle = "Veltrix";
// In place of the plain failure when the hub is there but its node is root's.
constexpr const char* kHubDeniedMessage =
    "The %1 device is plugged in, but you may not open it. Install Veltrix's udev rules (the Veltrix package "
    "brings them) and plug the hub in again.";

void SayFailure(const std::string& text, const std::string& product, const std::string& after = "") {
  const std::string message = Foreign::Foreign(text, {product}) + after;
  // A message box runs an event loop of its own, which must not nest inside
  // a timed block's fiber; from there the main loop shows it.
  if (platform::InFiber()) {
    QTimer::singleShot(0, QCoreApplication::instance(), [message] { Foreign::Say(message, 0, kTitle); });
    return;
  }
  Foreign::Say(message, 0, kTitle);
}

// Lets go of the hub: no report is written to it after this.
void ReleaseHub() {
  if (!MacHIDHandle) return;
  std::shared_ptr<MyMacHIDMBS> hub = std::move(MacHIDHandle);
  hub->Disconnect();
}

bool AnyCoasting() { return MotorACoasting || MotorBCoasting || MotorCCoasting || MotorDCoasting; }

// The hub no longer takes reports: the link is gone, and the window says so.
void OutputReportFailed() {
  const std::string product = MacHIDHandle->Product();
  const int32_t error = MacHIDHandle->Lasterror;
  ReleaseHub();
  PollTimer_Stop();
  ComLink::flgComPortLinkEstablished = false;
  SayFailure("Failed to sendmessagememory to %1 Device", product, Foreign::vbCrLf + std::to_string(error));
  ComLink::SetCommsLinkStatus("Unable to connect to %1", App::useBoard, false);
  BoardHost::ResetControls();
}

}  // namespace

void ComPort_Start() {
  App::sBusy.clear();
  // A second Connect replaces the connection; the old one is let go first,
  // and the link counts as standing only once the new one does.
  ReleaseHub();
  PollTimer_Stop();
  ComLink::flgComPortLinkEstablished = false;
  auto hub = std::make_shared<MyMacHIDMBS>();
  OldWedoBlock = std::string(kInputReportSize, '\0');

  if (!hub->FindHub()) {
    ComLink::SetCommsLinkStatus("Unable to find %1", App::useBoard, false);
    BoardHost::ResetControls();
    return;
  }
  if (!hub->Connect()) {
    SayFailure(hub->ConnectDenied() ? kHubDeniedMessage : "Failed to connect to %1 Device.", hub->Product());
    ComLink::SetCommsLinkStatus("Unable to connect to %1", App::useBoard, false);
    BoardHost::ResetControls();
    return;
  }
  hub->InstallCallback();
  MacHIDHandle = hub;

  MotorAOn = MotorBOn = MotorCOn = MotorDOn = false;
  SendMotors();
  if (!MacHIDHandle) return;  // the first report failed and was reported
  PollTimer_Start();
  ComLink::ShowLinkEstablished();
  BoardHost::EnableTest(true);
}

void ComPort_Stop() {
  for (Output& o : Outputs()) Stop(o);
  SendMotors();  // zero drive bytes while the hub is still there
  ReleaseHub();
  PollTimer_Stop();
  ComLink::flgComPortLinkEstablished = false;
  ComLink::SetCommsLinkStatus("Communication with %1 was disconnected", App::useBoard, false);
  BoardHost::ResetControls();
}

void ComPort_DataReceived(const std::string&) {
  // The hub talks HID, not serial.
}

void PollTimer_Start() {
  Utility::tmr->setPeriod(kPollPeriodMs);
  Utility::tmr->setMode(platform::Timer::kModeMultiple);
}

void PollTimer_Stop() { Utility::tmr->setMode(platform::Timer::kModeOff); }

void PollTimer_Ticked() {
  ProcessInputReport(OldWedoBlock);
  PollTimer_Start();
}

void SendMotors() {
  const uint8_t driveA = DriveByte(MotorAOn, MotorAPower, MotorADir);
  const uint8_t driveB = DriveByte(MotorBOn, MotorBPower, MotorBDir);
  if (!MacHIDHandle) return;
  if (!MacHIDHandle->SendMessageMemory(OutputReport(driveA, driveB))) {
    OutputReportFailed();
    return;
  }
  if (AnyCoasting()) {
    BoardHost::StartCoastTimer(kCoastPeriodMs);
  }
}

void ProcessInputReport(const std::string& report) {
  const PortState a{MotorAOn || MotorACoasting, IDA, MotorAPower};
  const PortState b{MotorBOn || MotorBCoasting, IDB, MotorBPower};
  auto decoded = DecodeInputReport(report, a, b);
  if (!decoded) return;
  IDA = decoded->IDA;
  IDB = decoded->IDB;
  sensorA = decoded->sensorA;
  sensorB = decoded->sensorB;
  sValueTilt = decoded->found.sValueTilt;
  sValueDistance = decoded->found.sValueDistance;
  BoardHost::ShowLive(decoded->panel);
}

void ReceivedReport(const std::string& report) {
  // A report too short to hold both ports would leave half the values
  // undefined; the hub's next report will do.
  if (report.size() < kInputReportMinSize) return;
  OldWedoBlock = report;
}

void HubRemoved() {
  // Let go before anything else runs: the stop below must not write to a
  // device that is gone, and the message box pumps the event loop.
  ReleaseHub();
  Foreign::Say(Foreign::Foreign("Wedo has been removed!"), 0, kTitle);
  ComPort_Stop();
}

}  // namespace WeDo
