#include "boards/mindstorms/InstallMindstormsBoards.h"

#include "boards/mindstorms/NXT.h"

void InstallMindstormsBoards() {
  BoardModules::Install("NXT", NXT::Module());
  BoardModules::Install(NXT::kMotorControlBoard, NXT::Module());
}
