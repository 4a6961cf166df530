#include "boards/sphero/InstallSpheroBoards.h"

#include <memory>

#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroCommands.h"
#include "boards/sphero/SpheroSenders.h"
#include "boards/sphero/SpheroThreads.h"
#include "bridge/BoardModules.h"
#include "ui/winTest.h"

namespace {

void InstallSphero() {
  BoardModule m;
  m.ComPort_Start = Sphero::ComPort_Start;
  m.ComPort_Stop = Sphero::ComPort_Stop;
  m.PollTimer_Ticked = Sphero::PollTimer_Ticked;
  m.ComPort_DataReceived = Sphero::ComPort_DataReceived;
  m.HandleScratch = Sphero::HandleScratch;
  m.Port = Sphero::Port;
  m.StopTimedBlock = [](const std::string& motorDescription) {
    SpheroCommands::StopTimedBlock(Sphero::Senders(), motorDescription);
  };
  BoardModules::Install("Sphero", std::move(m));
  SpheroRobots::Install("Sphero", &Sphero::Senders());
}

// Tail light on and off, the heading thread turning to 90 degrees, the colour
// test; closing the window puts the tail light off.
TestRows::Row RobotTestRow(const SpheroSenders& robot) {
  TestRows::Row row;
  row.press = [&robot](int button) {
    if (button == 1) robot.SendTailLedOn();
    if (button == 2) robot.SendTailLedOff();
    if (button == 3) std::make_shared<OllieHeadingThread>(90, true)->Run();
    if (button == 4) std::make_shared<OllieRGBThread>()->Run();
  };
  row.close = [&robot] { robot.SendTailLedOff(); };
  return row;
}

}  // namespace

void InstallSpheroBoards() {
  InstallSphero();
  TestRows::Install("Sphero", RobotTestRow(Sphero::Senders()));
}
