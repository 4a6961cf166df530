// What the window shows while a brick's port opens, for both bricks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "sim/ev3_brick_sim.h"
#include "sim/nxt_brick_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

// What the window showed each time a board asked it to redraw.
struct Redraw {
  // Copies taken at the moment of the redraw, since the texts change again as the connect goes on.
  std::string status, lamp;
  bool portOpen;
};

TEST(BrickConnect, AttemptingAndTheYellowLampShowBeforeThePortOpens) {
  sim::NxtBrickSim nxt;
  sim::Ev3BrickSim ev3;
  ASSERT_TRUE(nxt.ok() && ev3.ok());
  sim::ProgramRig rig;
  rig.Open();
  std::vector<Redraw> redraws;
  BoardHost::Operations host;
  // Records the state inside the redraw itself; looking after Connect returns would show only the
  // final state.
  host.Refresh = [&] { redraws.push_back({rig.StatusText(), rig.Lamp(), Utility::sp->IsOpen()}); };
  BoardHost::Install(host);

  const struct {
    const char* board;
    std::string port;
  } kBricks[] = {{"NXT", nxt.slavePath()}, {"EV3", ev3.slavePath()}};
  for (const auto& b : kBricks) {
    SCOPED_TRACE(b.board);
    // Starts from another colour, so a yellow lamp must come from this connect and not from the
    // brick before.
    ComLink::SetCommsLinkLed("Red");
    // Makes redraws[0] the first redraw of this connect.
    redraws.clear();
    rig.Connect(b.board, b.port);
    ASSERT_TRUE(ComLink::flgComPortLinkEstablished) << rig.StatusText();
    ASSERT_FALSE(redraws.empty());
    EXPECT_EQ(redraws[0].status, std::string("Attempting to communicate with ") + b.board);
    EXPECT_EQ(redraws[0].lamp, "Yellow");
    EXPECT_FALSE(redraws[0].portOpen);
    // Closes the port, or the next brick's first redraw could find it still open.
    rig.Disconnect();
  }
}

}  // namespace
