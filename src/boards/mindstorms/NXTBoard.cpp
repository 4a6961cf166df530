// The NXT module's rows: both board names, and what the test window's
// buttons do for each.
#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/NXTBoard.h"
#include "bridge/BoardModules.h"
#include "ui/winTest.h"

namespace NXT {
namespace {

// Both set-ups share one exchange, so no other exchange comes between them. Indexes 0 and 2 are
// the brick's inputs 1 and 3. The pointers can be captured by reference because OnLink returns
// only once the exchange has ended.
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
  // The sender skips a motor without this mark, so it is set before SendMotors. Switching off
  // keeps the stored power and direction.
  Motor_HasChanged[0] = true;
  SendMotors();
}

void PressShared(int button) {
  if (button == 3) SetUpTestSensors("NXT Touch (9843)", "NXT RGB -Color (9694)");
  if (button == 4) SendTone(500, 250);
}

}  // namespace

void InstallBoards() {
  const struct {
    const char* name;
    int32_t port;
  } kRows[] = {{"NXT", 17304}, {kMotorControlBoard, 17305}};
  for (const auto& row : kRows) {
    BoardModule m;
    m.ComPort_Start = ComPort_Start;
    m.ComPort_Stop = ComPort_Stop;
    m.PollTimer_Ticked = PollTimer_Ticked;
    m.ComPort_DataReceived = ComPort_DataReceived;
    m.HandleScratch = HandleScratch;
    // The closure holds its own copy of the number, because kRows is gone once InstallBoards
    // returns.
    m.Port = [port = row.port] { return port; };
    m.StopTimedBlock = StopTimedBlock;
    BoardModules::Install(row.name, std::move(m));
  }

  TestRows::Row plain;
  plain.press = [](int button) {
    if (button == 1 || button == 2) SwitchMotorA(button == 1);
    PressShared(button);
  };
  plain.close = [] {
    SwitchMotorA(false);
    SetUpTestSensors("None", "None");
  };
  TestRows::Install("NXT", std::move(plain));

  TestRows::Row motorControl;
  motorControl.press = [](int button) {
    if (button == 1 || button == 2) {
      // The move message reads Motor_Power only when the queue carries it out, so the power is set
      // before the move is queued.
      Motor_Power[0] = 100;
      SendMotorControl_Steps("0", 0, button == 1 ? 1 : -1, 360);
    }
    PressShared(button);
  };
  motorControl.close = [] {};
  TestRows::Install(kMotorControlBoard, std::move(motorControl));
}

}  // namespace NXT
