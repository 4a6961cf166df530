#pragma once

// Adds the Sphero robot boards to the bridge's board registry and their
// senders to the robots the heading and colour threads serve. Call once at
// start-up, before the first dispatch.
void InstallSpheroBoards();
