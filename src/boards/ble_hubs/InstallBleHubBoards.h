#pragma once

// Installs the rows of the two hubs reached through the BLED112 dongle, the
// SBrick and the WeDo 2.0; the Ollie and the BB-8, reached through it too,
// come with the Sphero boards (InstallSpheroBoards).
void InstallBleHubBoards();
