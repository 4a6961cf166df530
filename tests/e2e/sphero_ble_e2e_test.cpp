// The editor drives an Ollie and a BB-8 through the whole program: main
// window, the chooser answered as the user does, local server, board module,
// BLE link and the pretend dongle.
#include <gtest/gtest.h>

#include "boards/sphero/robot_choice.h"
#include "boards/sphero/sphero_wire.h"
#include "boards/usb/hex.h"
#include "e2e/poll_loop.h"
#include "sim/ble_sphero_peripherals.h"
#include "sim/bled112_sim.h"
#include "sim/editor_client.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;
using sim::SpheroBlePeripheral;
using spherotest::kStop;
using spherotest::kTailOff;
using spherotest::kTailOn;

struct Robot {
  const char* board;
  SpheroBlePeripheral::Kind kind;
  const char* mac;
};
void PrintTo(const Robot& r, std::ostream* os) { *os << r.board; }

class SpheroBleEndToEnd : public ::testing::TestWithParam<Robot> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dongle.ok());
    dongle.Add(robot);
    rig.Open();
    sim::ChooserAnswer answer(spherotest::RowOf(GetParam().mac));
    rig.Connect(GetParam().board, dongle.slavePath());
    ASSERT_TRUE(rig.ServesChosenBoard());
    ASSERT_EQ(rig.StatusText(), std::string("Connected with ") + GetParam().board + " (" + GetParam().mac + ")");
    ASSERT_TRUE(commands.connect());
  }

  std::string Poll(const std::string& speed, const std::string& busy = "") const {
    std::string out = "speed " + speed + "\r\n";
    if (!busy.empty()) out += "_busy " + busy + "\r\n";
    return out + "_success " + GetParam().board + " Connected\r\n";
  }

  // Sends a command as the editor does; the packets the robot read by the
  // tick after it, as hex.
  std::string Command(const std::string& path) {
    robot.log().clear();
    auto r = commands.get(path);
    EXPECT_TRUE(r) << path;
    if (r) {
      EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
      EXPECT_EQ(r->body, "");
    }
    sim::pumpUntil([&] { return !robot.log().packets().empty(); }, 1s);
    sim::pumpFor(150ms);
    return toHex(robot.log().packetBytes());
  }

  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  SpheroBlePeripheral robot{GetParam().kind, GetParam().mac, ""};
  sim::EditorClient commands{sim::ProgramRig::HttpPort(GetParam().board)};
};

TEST_P(SpheroBleEndToEnd, CommandsReachTheRobotAtTheNextTick) {
  e2e::PollLoop poll(sim::ProgramRig::HttpPort(GetParam().board));
  EXPECT_TRUE(poll.waitForAnswer(Poll("0"))) << e2e::Visible(poll.latest());
  EXPECT_TRUE(sim::pumpUntil([&] { return !robot.log().packets().empty(); }, 1s));
  EXPECT_EQ(toHex(robot.log().packetBytes()), toHex(kStop));  // queued before the scan

  EXPECT_EQ(Command("/setHeadingAndSpeed/90/100"), toHex(hex("FF FF 02 30 00 05 64 00 5A 01 09")));
  EXPECT_TRUE(poll.waitForAnswer(Poll("100"))) << e2e::Visible(poll.latest());
  EXPECT_EQ(Command("/stopMoving"), toHex(kStop));
  EXPECT_EQ(Command("/setColor/green"), toHex(hex("FF FF 02 20 01 05 00 FF 00 FF D9")));
  EXPECT_EQ(Command("/setRgbColor/255/165/0"), toHex(hex("FF FF 02 20 01 05 FF A5 00 FF 34")));
  EXPECT_EQ(Command("/reset_all"), toHex(kStop));
  EXPECT_TRUE(robot.unlocked());
  EXPECT_EQ(robot.lockedWrites(), 0);
  EXPECT_EQ(poll.failures(), 0);
}

TEST_P(SpheroBleEndToEnd, BackLightForATimeIsBusyUntilItEnds) {
  e2e::PollLoop poll(sim::ProgramRig::HttpPort(GetParam().board));
  ASSERT_TRUE(poll.waitForAnswer(Poll("0"))) << e2e::Visible(poll.latest());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Command("/setTailLightOnFor/21/1"), toHex(kTailOn));
  EXPECT_TRUE(poll.waitForAnswer(Poll("0", "21"), 1000)) << e2e::Visible(poll.latest());
  EXPECT_TRUE(poll.waitForAnswer(Poll("0"), 3000)) << e2e::Visible(poll.latest());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 950ms);
  EXPECT_TRUE(sim::pumpUntil([&] { return robot.log().packets().size() == 2; }, 1s));
  EXPECT_EQ(toHex(robot.log().packetBytes()), toHex(kTailOn + kTailOff));
  EXPECT_EQ(poll.failures(), 0);
}

TEST_P(SpheroBleEndToEnd, DisconnectStopsTheRobotAndThePollSaysSo) {
  e2e::PollLoop poll(sim::ProgramRig::HttpPort(GetParam().board));
  Command("/setHeadingAndSpeed/0/80");
  robot.log().clear();
  rig.Disconnect();
  EXPECT_EQ(toHex(robot.log().packetBytes()), toHex(kStop));
  EXPECT_TRUE(poll.waitForAnswer(std::string("speed 0\r\n_problem Veltrix plugin not communicating with ") +
                                 GetParam().board + "\r\n"))
      << e2e::Visible(poll.latest());
}

INSTANTIATE_TEST_SUITE_P(Robots, SpheroBleEndToEnd,
                         ::testing::Values(Robot{"Ollie", SpheroBlePeripheral::Kind::Ollie, "68:86:E7:00:00:01"},
                                           Robot{"BB8", SpheroBlePeripheral::Kind::BB8, "C4:11:22:33:44:55"}),
                         [](const auto& info) { return std::string(info.param.board); });

}  // namespace
