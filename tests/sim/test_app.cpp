#include "sim/test_app.h"

#include "platform/event_loop.h"

namespace sim {

platform::Application& TestApp() {
  // Never destroyed: objects of the test may still refer to it at exit.
  static int argc = 1;
  static char name[] = "veltrix_test";
  static char* argv[] = {name, nullptr};
  static auto* app = [] {
    // Tests never need a display, also when run by hand outside ctest.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new platform::Application(argc, argv);
  }();
  return *app;
}

void pumpFor(std::chrono::milliseconds duration) {
  TestApp();
  platform::SleepCurrentThread(int(duration.count()));
}

bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
  TestApp();
  return platform::WaitUntil(cond, int(limit.count()));
}

}  // namespace sim
