#include "boards/usb/PicoBoard.h"

namespace PicoBoard {

BoardModule Module() {
  BoardModule m;
  m.ComPort_Start = ComPort_Start;
  m.ComPort_Stop = ComPort_Stop;
  m.PollTimer_Ticked = PollTimer_Ticked;
  m.ComPort_DataReceived = ComPort_DataReceived;
  m.HandleScratch = HandleScratch;
  // The PicoBoard has no outputs, so a timed block has nothing to stop.
  m.StopTimedBlock = [](const std::string&) {};
  return m;
}

}  // namespace PicoBoard
