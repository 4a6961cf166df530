#include "platform/timer.h"

namespace platform {
Timer::Timer(QObject* parent) : QObject(parent) {}
void Timer::setMode(int m) { mode_ = m; }
void Timer::setPeriod(int ms) { period_ = ms; }
void Timer::Reset() {}
void Timer::Fire() {}
void Timer::Arm() {}
}  // namespace platform
