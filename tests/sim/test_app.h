#pragma once

#include <chrono>
#include <functional>

#include "platform/unhandled.h"

namespace sim {

// The one application object of a test process (created on first use;
// offscreen unless QT_QPA_PLATFORM names another platform). Call it before anything that
// needs Qt's event loop.
platform::Application& TestApp();

// Runs the event loop for the given time (a pumping wait).
void pumpFor(std::chrono::milliseconds duration);
// Runs the event loop until cond() holds; false if it did not within the time.
bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit);

}  // namespace sim
