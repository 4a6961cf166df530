#include "boards/usb/InstallUsbBoards.h"

#include "boards/usb/PicoBoard.h"
#include "boards/usb/WeDo.h"
#include "boards/usb/wedo_outputs.h"
#include "bridge/BoardModules.h"
#include "ui/winMain.h"
#include "ui/winTest.h"

namespace {

void InstallWeDo() {
  BoardModule m;
  m.ComPort_Start = WeDo::ComPort_Start;
  m.ComPort_Stop = WeDo::ComPort_Stop;
  m.PollTimer_Ticked = WeDo::PollTimer_Ticked;
  m.ComPort_DataReceived = WeDo::ComPort_DataReceived;
  m.HandleScratch = WeDo::HandleScratch;
  m.Port = WeDo::Port;
  m.StopTimedBlock = [](const std::string& motorDescription) {
    WeDo::SwitchOffSelection(motorDescription);
    WeDo::SendMotors();
  };
  BoardModules::Install("WeDo", std::move(m));
}

void InstallPicoBoard() {
  BoardModule m;
  m.ComPort_Start = PicoBoard::ComPort_Start;
  m.ComPort_Stop = PicoBoard::ComPort_Stop;
  m.PollTimer_Ticked = PicoBoard::PollTimer_Ticked;
  m.ComPort_DataReceived = PicoBoard::ComPort_DataReceived;
  m.HandleScratch = PicoBoard::HandleScratch;
  m.Port = PicoBoard::Port;
  // The PicoBoard has no outputs, so a timed block has nothing to stop.
  m.StopTimedBlock = [](const std::string&) {};
  BoardModules::Install("PicoBoard", std::move(m));
}

// Buttons 1 and 3 run the motor on A or B, 2 and 4 stop it; closing the
// window stops both. A port without a motor is left alone when switching on.
void InstallWeDoTestRow() {
  TestRows::Row row;
  row.press = [](int button) {
    const size_t output = button <= 2 ? 0 : 1;
    auto outputs = WeDo::Outputs();
    if (button == 1 || button == 3) {
      if (!WeDo::HasMotorId(outputs[output].id)) return;
      outputs[output].on = true;
    } else {
      WeDo::StopOutput(output);
    }
    WeDo::SendMotors();
  };
  row.close = [] {
    WeDo::StopOutput(0);
    WeDo::StopOutput(1);
    WeDo::SendMotors();
  };
  TestRows::Install("WeDo", std::move(row));
}

}  // namespace

void InstallUsbBoards() {
  // Only the WeDo keeps coasting flags; the main window's coast timer ends them.
  winMain::CoastEndedHook = WeDo::EndCoasting;
  InstallWeDo();
  InstallPicoBoard();
  InstallWeDoTestRow();
}
