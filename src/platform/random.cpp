/*
 * Draws uniform whole numbers from a per-instance engine; swapping reversed bounds keeps the
 * distribution's precondition.
 */
#include "platform/random.h"

#include <utility>

namespace platform {

Random::Random() : engine_(std::random_device{}()) {}

int Random::InRange(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

}  // namespace platform
