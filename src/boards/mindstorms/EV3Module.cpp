#include "boards/mindstorms/EV3.h"

namespace EV3 {

BoardModule Module() {
  BoardModule m = BoardModules::Row(ComPort_Start, ComPort_Stop, PollTimer_Ticked, ComPort_DataReceived, HandleScratch);
  m.StopTimedBlock = StopTimedBlock;
  m.TestButton = TestButton;
  // Closing the test window leaves the brick alone: the buttons' moves and
  // lamp end by themselves.
  return m;
}

}  // namespace EV3
