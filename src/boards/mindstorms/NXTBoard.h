#pragma once

namespace NXT {

// The rows of "NXT" and "NXT with MotorControl22".
void InstallBoards();

}  // namespace NXT
