// Linked into every test program: the application object for the whole
// run, and the rule that one process runs one test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "sim/test_app.h"

namespace {

class OneTestPerProcess : public testing::Environment {
 public:
  void SetUp() override {
    // Board modules, settings and windows are module state of the program,
    // as they are in the program itself: a second test in the same process
    // would start from what the first one left.
    const int selected = testing::UnitTest::GetInstance()->test_to_run_count();
    if (selected > 1) {
      std::cerr << "This test program runs one test per process, as ctest starts it; " << selected
                << " were selected. Run it through ctest, or choose one test with --gtest_filter=Suite.Name.\n";
      std::exit(2);
    }
    sim::TestApp();
  }
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new OneTestPerProcess);

}  // namespace
