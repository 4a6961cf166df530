// The NXT module's row, for both board names, and what the test window's
// buttons do on each.
#include "boards/mindstorms/NXT.h"

namespace NXT {
namespace {

void SetUpTestSensors(const char* port0, const char* port2) {
  OnLink([&] {
    NXT_SetupSensor(0, port0);
    NXT_SetupSensor(2, port2);
  });
}

void SwitchMotorA(bool on) {
  Motor_On[0] = on;
  if (on) {
    Motor_Power[0] = 100;
    Motor_Dir[0] = 1;
  }
  // Without this mark the queued command would pass over motor A.
  Motor_HasChanged[0] = true;
  SendMotors();
}

void TestButton(int button) {
  if (button == 1 || button == 2) {
    // One row serves both board names, so the board is asked at each press. With MotorControl22,
    // buttons 1 and 2 turn motor A by 360 degrees, one way or the other; otherwise they switch it
    // on and off.
    if (IsMotorControlBoard()) {
      Motor_Power[0] = 100;
      SendMotorControl_Steps("0", 0, button == 1 ? 1 : -1, 360);
    } else {
      SwitchMotorA(button == 1);
    }
  }
  if (button == 3) SetUpTestSensors("NXT Touch (9843)", "NXT RGB -Color (9694)");
  if (button == 4) SendTone(500, 250);
}

void TestClose() {
  if (IsMotorControlBoard()) return;
  // The motor goes off before the two test ports are set to "None"; the MotorControl22 board has
  // returned above and sends nothing.
  SwitchMotorA(false);
  SetUpTestSensors("None", "None");
}

}  // namespace

BoardModule Module() {
  BoardModule m = BoardModules::Row(ComPort_Start, ComPort_Stop, PollTimer_Ticked, ComPort_DataReceived, HandleScratch);
  m.StopTimedBlock = StopTimedBlock;
  m.TestButton = TestButton;
  m.TestClose = TestClose;
  return m;
}

}  // namespace NXT
