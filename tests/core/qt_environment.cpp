#include <gtest/gtest.h>

#include "platform/unhandled.h"

namespace {

// Widgets, fonts and pixmaps need one application object for the whole run.
class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    app_ = new platform::Application(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  platform::Application* app_ = nullptr;
};

[[maybe_unused]] testing::Environment* const kQt = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
