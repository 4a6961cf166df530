#pragma once
// The program offscreen with the NXT boards installed and a pretend brick on
// a pseudo-terminal: what the NXT board tests start from.
#include <chrono>
#include <string>
#include <vector>

#include "sim/program_rig.h"
#include "sim/nxt_brick_sim.h"

namespace nxttest {

class NxtRig {
 public:
  NxtRig();

  // Chooses the board and presses Connect; returns once the link check is over.
  void Connect(const std::string& board = "NXT");
  bool Linked() const;
  // The editor's request, handed to the board as the bridge does; the reply.
  std::string Request(const std::vector<std::string>& path);
  // Pumps until the brick has seen this many telegrams of the opcode.
  bool SeenAtLeast(uint8_t opcode, int count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

  sim::ProgramRig rig;
  sim::NxtBrickSim brick;
};

}  // namespace nxttest
