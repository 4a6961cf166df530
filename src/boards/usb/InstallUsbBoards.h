#pragma once

// Installs the WeDo and PicoBoard rows in the board registry.
void InstallUsbBoards();
