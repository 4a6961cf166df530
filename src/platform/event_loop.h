#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Everything runs on the main thread. Cooperative threads (fibers) give the
// loop its turn through these calls.

// In a fiber: yield once to the loop. Outside: process pending events once.
void DoEvents();

// Pumping wait: serial data, socket events and timers keep running while it
// waits. Returns true if done() became true before timeoutMs passed
// (timeoutMs < 0 waits without a limit). In a fiber it yields instead of
// nesting a loop. When idle it blocks on the event queue until the next event
// or the deadline; it never spins.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// In a fiber: a single-shot timer and a yield. Outside: a pumping wait of ms.
void SleepCurrentThread(int ms);

// Ticks since an arbitrary start: 60 per second, monotonic.
int64_t Ticks();

// Milliseconds since an arbitrary start, monotonic.
int64_t Milliseconds();

// True while a platform::Thread body is running (inside its fiber).
bool InFiber();

}  // namespace platform
