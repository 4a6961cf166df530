#include "boards/usb/WeDo.h"
#include "boards/usb/wedo_outputs.h"

namespace WeDo {
namespace {

// Buttons 1 and 3 run the motor on A or B, 2 and 4 stop it; closing the
// window stops both. A port without a motor is left alone when switching on.
void TestButton(int button) {
  const size_t output = button <= 2 ? 0 : 1;
  auto outputs = Outputs();
  if (button == 1 || button == 3) {
    if (!HasMotorId(outputs[output].id)) return;
    outputs[output].on = true;
  } else {
    StopOutput(output);
  }
  SendMotors();
}

void TestClose() {
  StopOutput(0);
  StopOutput(1);
  SendMotors();
}

}  // namespace

BoardModule Module() {
  BoardModule m = BoardModules::Row(ComPort_Start, ComPort_Stop, PollTimer_Ticked, ComPort_DataReceived, HandleScratch);
  m.StopTimedBlock = [](const std::string& motorDescription) {
    SwitchOffSelection(motorDescription);
    SendMotors();
  };
  m.EndCoasting = EndCoasting;
  m.TestButton = TestButton;
  m.TestClose = TestClose;
  return m;
}

}  // namespace WeDo
