#pragma once

namespace EV3 {

// Installs the board row of "EV3" and its row of the test window.
void Install();

}  // namespace EV3
