/*
 * Registers each of the three robots twice under the same name, once as a board module and once by
 * the address of its senders.
 */
#include "boards/sphero/InstallSpheroBoards.h"

#include "boards/sphero/OllieBB8.h"
#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroSenders.h"

void InstallSpheroBoards() {
  BoardModules::Install("Sphero", Sphero::Module());
  BoardModules::Install("Ollie", Ollie::Robot().Module());
  BoardModules::Install("BB8", BB8::Robot().Module());
  SpheroRobots::Install("Sphero", &Sphero::Senders());
  SpheroRobots::Install("Ollie", &Ollie::Robot().Senders());
  SpheroRobots::Install("BB8", &BB8::Robot().Senders());
}
