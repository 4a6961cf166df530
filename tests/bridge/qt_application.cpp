#include <gtest/gtest.h>

#include "sim/test_app.h"

namespace {

// Sockets, timers, widgets and cooperative threads need the application object
// from the first test on.
class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override { sim::TestApp(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
