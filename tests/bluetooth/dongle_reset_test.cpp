// The main window's reset link: it drops the BLE link and restarts the
// dongle, and sends nothing while a serial robot has the port.
#include <gtest/gtest.h>

#include <QComboBox>
#include <chrono>

#include "bluetooth/BleBoard.h"
#include "sim/hex.h"
#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "dongle_fixture.h"
#include "platform/serial_port.h"
#include "sim/ble_chooser_answer.h"
#include "sim/picoboard_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace bletest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBoard = "SBrick";

// Fills in just the chooser's text and filter. Without a set-up or output trait the board has
// nothing of its own to send.
ble::BleBoardTraits SensorBoard() {
  ble::BleBoardTraits t;
  t.notFoundText = "No Sensor found";
  t.accepts = [](const ble::AdStructure& s) -> std::optional<std::string> {
    if (s.type == 0xFF && s.data.substr(0, 2) == std::string("\x98\x01", 2)) return "";
    return std::nullopt;
  };
  return t;
}

class DongleResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dongle.ok());
    dongle.Add(sensor);
    rig.Open();
    ASSERT_TRUE(BoardModules::Install(kBoard, board.Module()));
  }
  void ConnectToTheSensor() {
    sim::ChooserAnswer answer(sim::ChooserAnswer::FirstRow);
    rig.Connect(kBoard, dongle.slavePath());
    ASSERT_TRUE(ComLink::flgComPortLinkEstablished);
  }
  static void Reset() { winMain::instance().ResetBLED112(); }
  // Looks for the reset frame in the raw bytes, because a serial robot has no reset count as the
  // pretend dongle does. What was received is searched whole, so a frame that arrives late is
  // found by the next check too.
  bool ResetReached(const sim::PtyDevice& device) const {
    return device.received().find(hex("00 01 00 00 00")) != std::string::npos;
  }

  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  SensorPeripheral sensor;
  ble::BleBoard board{SensorBoard()};
};

TEST_F(DongleResetTest, WithABleBoardConnectedTheLinkDropsAndTheDongleRestarts) {
  ConnectToTheSensor();
  Reset();
  // The reset has to be followed by pumping: the count goes up when the pretend dongle has read
  // the command from its port.
  ASSERT_TRUE(sim::pumpUntil([&] { return dongle.resets() == 1; }, 1s));
  EXPECT_EQ(dongle.connected(), nullptr);
  EXPECT_TRUE(rig.dialogs.shown.empty()) << "the user asked for it";
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  EXPECT_FALSE(Utility::sp->IsOpen()) << "the open flag and the port agree";
  EXPECT_TRUE(rig.ConnectShown());

  // The next start finds the dongle afresh.
  ConnectToTheSensor();
}

TEST_F(DongleResetTest, WithoutALinkThePortIsOpenedForTheResetAlone) {
  ConnectToTheSensor();
  // Connecting once and disconnecting leaves the board chosen and its port remembered, which gives
  // the reset a port to open although no link stands.
  rig.Disconnect();
  Reset();
  ASSERT_TRUE(sim::pumpUntil([&] { return dongle.resets() == 1; }, 1s));
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  EXPECT_FALSE(Utility::sp->IsOpen());
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(DongleResetTest, AnUnpluggedDongleGetsNothingAndNothingIsShown) {
  ConnectToTheSensor();
  rig.Disconnect();
  // The dongle goes away after the Disconnect, so no link is lost at this point and a message
  // could come only from the reset's attempt to use the port.
  dongle.hangUp();
  Reset();
  rig.Pump(50);
  EXPECT_EQ(dongle.resets(), 0);
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(DongleResetTest, NoBytesReachASerialRobot) {
  sim::PicoBoardSim pico;
  ASSERT_TRUE(pico.ok());
  rig.Connect("PicoBoard", pico.slavePath());
  // Waits for the robot's link, so the first check covers a robot in use and the one after
  // Disconnect a robot no longer linked.
  ASSERT_TRUE(sim::pumpUntil([] { return ComLink::flgComPortLinkEstablished; }, 2s));
  Reset();
  rig.Pump(50);
  EXPECT_FALSE(ResetReached(pico));
  EXPECT_TRUE(ComLink::flgComPortOpen) << "the robot keeps its link";

  // Nor when the robot is only chosen, with its port remembered.
  rig.Disconnect();
  Reset();
  rig.Pump(50);
  EXPECT_FALSE(ResetReached(pico));
}

}  // namespace
}  // namespace bletest
