#pragma once

// Adds the Sphero robot boards to the bridge's board registry, their test
// window rows, and their senders for the heading and colour threads. Call
// once at start-up, before the first dispatch.
void InstallSpheroBoards();
