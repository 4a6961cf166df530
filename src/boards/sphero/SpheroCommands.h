#pragma once
// The editor's block commands that the three robots share: roll, stop, turn,
// lights and the motion timeout, each through the chosen robot's senders.
// "poll" and "reset_all" differ between the serial Sphero and the BLE robots
// and stay with each module.
#include <cstdint>
#include <string>
#include <vector>

class SpheroSenders;

namespace SpheroCommands {

// Carries out path element 1 if it is one of the shared commands (ignoring
// letter case) and returns true; false for any other word. A missing
// element reads as empty text. Timed blocks end through StopTimedBlock.
bool Handle(const SpheroSenders& robot, const std::vector<std::string>& path);

// The robots' poll lines: the last roll speed, the busy jobs when there are
// any, then "_success " or "_problem " with the translated text; each ends
// in CR LF.
std::string PollLines(bool linked, const char* successText, const char* problemText);

// Ends a timed block of a robot: "motor" stops the roll, "tail" puts the
// back LED off, "color" the RGB light; any other name sends nothing.
void StopTimedBlock(const SpheroSenders& robot, const std::string& motorDescription);

// The heading thread for a "setHeading" block, tail light first.
void SendHeading(int32_t heading);

// The test window's buttons: tail light on, tail light off, the heading
// thread turning to 90 degrees, the colour test.
void TestButton(const SpheroSenders& robot, int button);

}  // namespace SpheroCommands
