#include "boards/mindstorms/InstallMindstormsBoards.h"

#include "boards/mindstorms/NXTBoard.h"

void InstallMindstormsBoards() { NXT::InstallBoards(); }
