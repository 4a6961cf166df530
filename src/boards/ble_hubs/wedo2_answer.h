#pragma once
// What the WeDo 2.0 board shows: its answer to the editor's poll and the
// text of the live panel.
#include <string>

#include "boards/ble_hubs/wedo2_outputs.h"

namespace WeDo2 {

// The eight value lines, the five tilt lines, "_busy" + busy when a timed
// block runs, then statusLine; every line ends in LF alone.
std::string PollAnswer(const Sensors& sensors, const std::string& busy, const std::string& statusLine);

// Rows A, B (state and device kind), button, light, voltage and current,
// each ending in LF, then an empty line.
std::string PanelText(const Hub& hub);

}  // namespace WeDo2
