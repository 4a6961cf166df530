#include "platform/random.h"

namespace platform {
Random::Random() : engine_(std::random_device{}()) {}
int Random::InRange(int lo, int) { return lo; }
double Random::Number() { return 0; }
}  // namespace platform
