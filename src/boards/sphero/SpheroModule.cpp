#include <memory>

#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroCommands.h"
#include "boards/sphero/SpheroSenders.h"
#include "boards/sphero/SpheroThreads.h"

namespace Sphero {

BoardModule Module() {
  BoardModule m;
  m.ComPort_Start = ComPort_Start;
  m.ComPort_Stop = ComPort_Stop;
  m.PollTimer_Ticked = PollTimer_Ticked;
  m.ComPort_DataReceived = ComPort_DataReceived;
  m.HandleScratch = HandleScratch;
  // Each command pauses after its packets.
  m.commandsInThread = true;
  m.StopTimedBlock = [](const std::string& motorDescription) {
    SpheroCommands::StopTimedBlock(Senders(), motorDescription);
  };
  m.TestButton = [](int button) { SpheroCommands::TestButton(Senders(), button); };
  m.TestClose = [] { Senders().SendTailLedOff(); };
  return m;
}

}  // namespace Sphero
