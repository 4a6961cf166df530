#include "platform/event_loop.h"

namespace platform {
void DoEvents() {}
bool WaitUntil(const std::function<bool()>& done, int) { return done(); }
void SleepCurrentThread(int) {}
int64_t Ticks() { return 0; }
int64_t Milliseconds() { return 0; }
bool InFiber() { return false; }
}  // namespace platform
