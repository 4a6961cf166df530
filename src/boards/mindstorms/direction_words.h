#pragma once
// The direction words of the Mindstorms blocks, in English, and the
// direction codes they give on both bricks. Words compare without regard to
// letter case.
#include <cstdint>
#include <string_view>

namespace Mindstorms {

// "setMotorDirection": the new code of a motor whose code is `current`.
// "this way" 1; "that way" and "backwards" -1; "reverse" and "other way"
// turn the motor round from where it stands; any other word 0 (forwards).
int32_t MotorDirection(std::string_view word, int32_t current);

// "moveDegrees" and "moveRobotDegrees": "this way" 1, "that way" -1,
// "forwards" 2, any other word 0 (for the robot, straight back).
int32_t MoveDirection(std::string_view word);

}  // namespace Mindstorms
