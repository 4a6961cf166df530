/*
 * Registers the row built by EV3::Module under the board name "EV3".
 */
#include "boards/mindstorms/InstallMindstormsBoards.h"

#include "boards/mindstorms/EV3.h"

void InstallMindstormsBoards() { BoardModules::Install("EV3", EV3::Module()); }
