/*
 * Hands the modules of two BLE boards to BoardModules, each under its name.
 */
#include "bluetooth/InstallBluetoothBoards.h"

#include "bluetooth/SBrick.h"
#include "bluetooth/WeDo2.h"
#include "bridge/BoardModules.h"

void InstallBluetoothBoards() {
  BoardModules::Install("SBrick", SBrick::Module());
  BoardModules::Install("WeDo 2.0", WeDo2::Module());
}
