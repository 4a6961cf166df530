#include "boards/mindstorms/InstallMindstormsBoards.h"

#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/NXT.h"

void InstallMindstormsBoards() {
  BoardModules::Install("EV3", EV3::Module());
  BoardModules::Install("NXT", NXT::Module());
  BoardModules::Install(NXT::kMotorControlBoard, NXT::Module());
}
