#pragma once

// Installs every board family's rows in the board registry. Call once at
// start-up, before the main window asks for a board.
void InstallBoards();
