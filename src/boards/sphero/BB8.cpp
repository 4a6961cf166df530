/*
 * Keeps the one BB-8 robot, built with its own texts on the first call of Robot and returned by
 * all later ones.
 */
#include "boards/sphero/BB8.h"

namespace BB8 {

SpheroBleRobot& Robot() {
  static SpheroBleRobot robot({.notFound = "No BB8 found",
                               .pollSuccess = "BB8 Connected",
                               .pollProblem = "Veltrix plugin not communicating with BB8",
                               .connected = " BB8 connected"});
  return robot;
}

BoardModule Module() { return Robot().Module(); }

}  // namespace BB8
