// The editor drives an Ollie and a BB-8 through the whole program: main
// window, the chooser answered as the user does, local server, board module,
// BLE link and the pretend dongle.
#include <gtest/gtest.h>

#include "boards/sphero/sphero_wire.h"
#include "sim/hex.h"
#include "e2e/ble_board_test.h"
#include "e2e/poll_loop.h"
#include "sim/ble_sphero_peripherals.h"

namespace {

using namespace std::chrono_literals;
using spherotest::kStop;
using spherotest::kTailOff;
using spherotest::kTailOn;

// The base class depends on Robot, so its members have to be reached through this-> here and in
// the tests. Robot::kBoard supplies the board name for the connection, the port and the expected
// answers.
template <typename Robot>
class SpheroBleEndToEnd : public e2e::BleBoardTest<Robot> {
 protected:
  SpheroBleEndToEnd() : e2e::BleBoardTest<Robot>(Robot::kBoard) {}

  // busy is the bare id, and the space is added here: a speed of "0" with busy "21" gives "speed
  // 0\r\n_busy 21\r\n" and then the status line.
  static std::string Poll(const std::string& speed, const std::string& busy = "") {
    std::string out = "speed " + speed + "\r\n";
    if (!busy.empty()) out += "_busy " + busy + "\r\n";
    return out + "_success " + Robot::kBoard + " Connected\r\n";
  }

  // Sends a command as the editor does; the packets the robot read by the
  // tick after it, as hex.
  std::string Sent(const std::string& path) {
    // Clearing first limits the result to what follows this command. All the packets are returned
    // joined together, so an extra one makes the comparison fail.
    this->device.log().clear();
    this->Command(path);
    this->DeviceShows([&] { return !this->device.log().packets().empty(); });
    sim::pumpFor(150ms);  // and no more follow
    return toHex(this->device.log().packetBytes());
  }

  int Port() const { return sim::ProgramRig::HttpPort(Robot::kBoard); }
};

using Robots = ::testing::Types<sim::OlliePeripheral, sim::BB8Peripheral>;
// Each test below runs once for each of the two robots.
TYPED_TEST_SUITE(SpheroBleEndToEnd, Robots);

TYPED_TEST(SpheroBleEndToEnd, CommandsReachTheRobotAtTheNextTick) {
  e2e::PollLoop poll(this->Port());
  EXPECT_TRUE(poll.waitForAnswer(this->Poll("0"))) << e2e::Visible(poll.latest());
  EXPECT_TRUE(this->DeviceShows([&] { return !this->device.log().packets().empty(); }));
  EXPECT_EQ(toHex(this->device.log().packetBytes()), toHex(kStop));  // queued before the scan

  // The path names the heading first and then the speed, but the packet carries them the other way
  // round: 64 is the speed 100, and 00 5A is the heading 90.
  EXPECT_EQ(this->Sent("/setHeadingAndSpeed/90/100"), toHex(hex("FF FF 02 30 00 05 64 00 5A 01 09")));
  EXPECT_TRUE(poll.waitForAnswer(this->Poll("100"))) << e2e::Visible(poll.latest());
  EXPECT_EQ(this->Sent("/stopMoving"), toHex(kStop));
  EXPECT_EQ(this->Sent("/setColor/green"), toHex(hex("FF FF 02 20 01 05 00 FF 00 FF D9")));
  EXPECT_EQ(this->Sent("/setRgbColor/255/165/0"), toHex(hex("FF FF 02 20 01 05 FF A5 00 FF 34")));
  EXPECT_EQ(this->Sent("/reset_all"), toHex(kStop));
  // The robot must have been unlocked, and no write may have reached it while it was still locked.
  EXPECT_TRUE(this->device.unlocked());
  EXPECT_EQ(this->device.lockedWrites(), 0);
  EXPECT_EQ(poll.failures(), 0);
}

TYPED_TEST(SpheroBleEndToEnd, BackLightForATimeIsBusyUntilItEnds) {
  e2e::PollLoop poll(this->Port());
  ASSERT_TRUE(poll.waitForAnswer(this->Poll("0"))) << e2e::Visible(poll.latest());
  // Taken before the command is sent, so the time measured covers the whole of the block's second.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(this->Sent("/setTailLightOnFor/21/1"), toHex(kTailOn));
  EXPECT_TRUE(poll.waitForAnswer(this->Poll("0", "21"), 1000)) << e2e::Visible(poll.latest());
  EXPECT_TRUE(poll.waitForAnswer(this->Poll("0"), 3000)) << e2e::Visible(poll.latest());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 950ms);
  // The log was not cleared after the light went on, so the packet that switches it off is the
  // second one.
  EXPECT_TRUE(this->DeviceShows([&] { return this->device.log().packets().size() == 2; }));
  EXPECT_EQ(toHex(this->device.log().packetBytes()), toHex(kTailOn + kTailOff));
  EXPECT_EQ(poll.failures(), 0);
}

TYPED_TEST(SpheroBleEndToEnd, DisconnectStopsTheRobotAndThePollSaysSo) {
  e2e::PollLoop poll(this->Port());
  this->Sent("/setHeadingAndSpeed/0/80");
  // Removes the drive packet, so that what is left in the log comes from the disconnect.
  this->device.log().clear();
  this->rig.Disconnect();
  // There is no pumping in between: the stop must have reached the robot by the time Disconnect
  // returns. The poll must then show speed 0, not the 80 set before.
  EXPECT_EQ(toHex(this->device.log().packetBytes()), toHex(kStop));
  EXPECT_TRUE(poll.waitForAnswer(std::string("speed 0\r\n_problem Veltrix plugin not communicating with ") +
                                 TypeParam::kBoard + "\r\n"))
      << e2e::Visible(poll.latest());
}

}  // namespace
