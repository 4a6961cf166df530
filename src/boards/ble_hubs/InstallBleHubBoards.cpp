/*
 * Hands both hubs' rows to BoardModules; building a row also sets that hub's requestPass hook.
 */
#include "boards/ble_hubs/InstallBleHubBoards.h"

#include "boards/ble_hubs/SBrick.h"
#include "boards/ble_hubs/WeDo2.h"
#include "bridge/BoardModules.h"

void InstallBleHubBoards() {
  BoardModules::Install("SBrick", SBrick::Module());
  BoardModules::Install("WeDo 2.0", WeDo2::Module());
}
