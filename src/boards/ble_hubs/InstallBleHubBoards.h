#pragma once

// Installs the rows of the boards reached through the BLED112 dongle.
void InstallBleHubBoards();
