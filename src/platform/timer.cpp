#include "platform/timer.h"

#include "platform/unhandled.h"

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
}

void Timer::setMode(int m) {
  mode_ = (m == kModeSingle || m == kModeMultiple) ? m : kModeOff;
  Arm();
}

void Timer::setPeriod(int ms) {
  if (ms < 0) ms = 0;
  if (ms == period_) return;
  period_ = ms;
  Arm();
}

void Timer::Arm() {
  if (mode_ == kModeOff) {
    timer_.stop();
    return;
  }
  timer_.setSingleShot(mode_ == kModeSingle);
  timer_.start(period_);
}

void Timer::Fire() {
  // Like the framework, a single-shot timer reads as off once it has fired,
  // so the action can set it going again.
  if (mode_ == kModeSingle) mode_ = kModeOff;
  if (!Action) return;
  std::function<void()> action = Action;  // the action may replace itself
  try {
    action();
  } catch (...) {
    ReportUnhandled(std::current_exception());
  }
}

}  // namespace platform
