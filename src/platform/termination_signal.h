#pragma once

#include <functional>

namespace platform {

// SIGTERM, SIGINT and SIGHUP (shut-down, logout, Ctrl-C in a terminal) call
// handler on the main thread's event loop instead of ending the program at
// once, so that it can close as its window's close button does. A second
// signal ends the program the system's way, in case the close hangs.
// Called again, the new handler replaces the old one.
void OnTerminationSignal(std::function<void()> handler);

}  // namespace platform
