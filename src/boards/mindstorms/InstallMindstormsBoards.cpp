#include "boards/mindstorms/InstallMindstormsBoards.h"

#include "boards/mindstorms/EV3Module.h"

void InstallMindstormsBoards() { EV3::Install(); }
