#include "boards/mindstorms/EV3.h"

namespace EV3 {

BoardModule Module() {
  BoardModule m;
  m.ComPort_Start = ComPort_Start;
  m.ComPort_Stop = ComPort_Stop;
  m.PollTimer_Ticked = PollTimer_Ticked;
  m.ComPort_DataReceived = ComPort_DataReceived;
  m.HandleScratch = HandleScratch;
  m.StopTimedBlock = StopTimedBlock;
  m.TestButton = TestButton;
  // Closing the test window leaves the brick alone: the buttons' moves and
  // lamp end by themselves.
  return m;
}

}  // namespace EV3
