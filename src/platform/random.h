#pragma once

#include <random>

namespace platform {

// The framework's Random: seeded from the system once per instance.
class Random {
 public:
  Random();
  // A whole number from lo to hi, both included (hi < lo: the two swap).
  int InRange(int lo, int hi);

 private:
  std::mt19937 engine_;
};

}  // namespace platform
