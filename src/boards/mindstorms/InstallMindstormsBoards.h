#pragma once

// Installs the board rows of the LEGO Mindstorms family.
void InstallMindstormsBoards();
