#include "boards/sphero/InstallSpheroBoards.h"

#include "boards/sphero/BB8.h"
#include "boards/sphero/Ollie.h"
#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroSenders.h"

void InstallSpheroBoards() {
  BoardModules::Install("Sphero", Sphero::Module());
  BoardModules::Install("Ollie", Ollie::Module());
  BoardModules::Install("BB8", BB8::Module());
  SpheroRobots::Install("Sphero", &Sphero::Senders());
  SpheroRobots::Install("Ollie", &Ollie::Robot().Senders());
  SpheroRobots::Install("BB8", &BB8::Robot().Senders());
}
