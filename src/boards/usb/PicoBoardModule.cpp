#include "boards/usb/PicoBoard.h"

namespace PicoBoard {

BoardModule Module() {
  BoardModule m = BoardModules::Row(ComPort_Start, ComPort_Stop, PollTimer_Ticked, ComPort_DataReceived, HandleScratch);
  // The PicoBoard has no outputs, so a timed block has nothing to stop.
  m.StopTimedBlock = [](const std::string&) {};
  return m;
}

}  // namespace PicoBoard
