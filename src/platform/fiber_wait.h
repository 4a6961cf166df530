#pragma once

// Between the event loop and the fiber scheduler; not for use outside platform.

#include <functional>

namespace platform::detail {

bool InFiber();
// Suspends the running fiber until done() holds (checked each time the loop
// has handled its pending events) or timeoutMs passed; timeoutMs < 0 waits
// without limit, done may be null (a plain sleep). Returns done() afterwards,
// or true for a plain sleep.
bool FiberWait(const std::function<bool()>* done, int timeoutMs);
// Resumes every waiting fiber whose condition now holds.
void ResumeReadyWaiters();

}  // namespace platform::detail
