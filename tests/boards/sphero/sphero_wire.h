#pragma once
// Whole Sphero packets the tests expect on the line, in hex as a capture
// shows them: the robot's own bytes, never the program's builder.
#include <string>
#include <vector>

#include "sim/hex.h"

namespace spherotest {

inline const std::string kStop = hex("FF FF 02 30 00 05 00 00 00 01 C7");
inline const std::string kRgbRed = hex("FF FF 02 20 01 05 FF 00 00 FF D9");
inline const std::string kRgbOff = hex("FF FF 02 20 01 05 00 00 00 FF D8");
inline const std::string kTailOn = hex("FF FF 02 21 04 02 FF D7");
inline const std::string kTailOff = hex("FF FF 02 21 04 02 00 D6");

// One command of the editor (the path after its leading "/") and the packets
// it should put on the line.
struct CommandCase {
  const char* why;
  std::vector<std::string> path;
  std::string want;
};

}  // namespace spherotest
