#include "platform/thread.h"

namespace platform {
struct Thread::Fiber {};
Thread::Thread() = default;
Thread::~Thread() = default;
void Thread::Run() {}
bool Thread::IsRunning() const { return false; }
}  // namespace platform
