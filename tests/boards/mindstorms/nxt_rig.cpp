/*
 * Opens the program when a rig is built, connects it to the brick's pseudo-terminal and passes
 * requests straight to the NXT board, whose replies and link state the tests then read.
 */
#include "boards/mindstorms/nxt_rig.h"

#include "boards/mindstorms/NXT.h"
#include "bridge/ComLink.h"
#include "sim/test_app.h"

namespace nxttest {

NxtRig::NxtRig() { rig.Open(); }

void NxtRig::Connect(const std::string& board) { rig.Connect(board, brick.slavePath()); }

bool NxtRig::Linked() const { return ComLink::flgComPortLinkEstablished; }

std::string NxtRig::Request(const std::vector<std::string>& path) {
  std::string reply;
  NXT::HandleScratch(reply, path);
  return reply;
}

bool NxtRig::SeenAtLeast(uint8_t opcode, int count, std::chrono::milliseconds limit) {
  return sim::pumpUntil([&] { return brick.count(opcode) >= count; }, limit);
}

}  // namespace nxttest
