#pragma once

// Adds the WeDo and PicoBoard rows to the bridge's board registry and the
// WeDo row to the test window, and lets the coast timer end the WeDo's
// coasting. Call once at start-up, before the first
// dispatch; calling again replaces the rows with equal ones.
void InstallUsbBoards();
