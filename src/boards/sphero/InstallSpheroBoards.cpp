#include "boards/sphero/InstallSpheroBoards.h"

#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroSenders.h"

void InstallSpheroBoards() {
  BoardModules::Install("Sphero", Sphero::Module());
  SpheroRobots::Install("Sphero", &Sphero::Senders());
}
