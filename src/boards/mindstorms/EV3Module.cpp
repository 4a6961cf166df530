#include "boards/mindstorms/EV3Module.h"

#include "boards/mindstorms/EV3.h"
#include "bridge/BoardModules.h"
#include "ui/winTest.h"

namespace EV3 {

void Install() {
  BoardModule m;
  m.ComPort_Start = ComPort_Start;
  m.ComPort_Stop = ComPort_Stop;
  m.PollTimer_Ticked = PollTimer_Ticked;
  m.ComPort_DataReceived = ComPort_DataReceived;
  m.HandleScratch = HandleScratch;
  m.Port = Port;
  m.StopTimedBlock = StopTimedBlock;
  BoardModules::Install("EV3", std::move(m));

  TestRows::Row row;
  row.press = TestButton;
  // Closing the window leaves the brick alone: the buttons' moves and lamp end by themselves.
  TestRows::Install("EV3", std::move(row));
}

}  // namespace EV3
