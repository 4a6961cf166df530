/*
 * Keeps the one Ollie robot, built with its own texts on the first call of Robot and returned by
 * all later ones.
 */
#include "boards/sphero/Ollie.h"

namespace Ollie {

SpheroBleRobot& Robot() {
  static SpheroBleRobot robot({.notFound = "No Ollie found",
                               .pollSuccess = "Ollie Connected",
                               .pollProblem = "Veltrix plugin not communicating with Ollie",
                               .connected = " Ollie connected"});
  return robot;
}

BoardModule Module() { return Robot().Module(); }

}  // namespace Ollie
