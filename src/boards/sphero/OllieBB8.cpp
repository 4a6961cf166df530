/*
 * Keeps two separate robots of one class, each built from its constant texts on the first call of
 * its Robot function.
 */
#include "boards/sphero/OllieBB8.h"

namespace {

// Filled by position: not found, poll success, poll problem, connected.
constexpr SpheroBleTexts kOllie{"No Ollie found", "Ollie Connected", "Veltrix plugin not communicating with Ollie",
                                " Ollie connected"};
constexpr SpheroBleTexts kBB8{"No BB8 found", "BB8 Connected", "Veltrix plugin not communicating with BB8",
                              " BB8 connected"};

}  // namespace

SpheroBleRobot& Ollie::Robot() {
  static SpheroBleRobot robot(kOllie);
  return robot;
}

SpheroBleRobot& BB8::Robot() {
  static SpheroBleRobot robot(kBB8);
  return robot;
}
