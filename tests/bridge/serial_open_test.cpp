#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <chrono>

#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "sim/dialog_recorder.h"
#include "sim/pty_device.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

TEST(BridgeBaudRate, KnownRatesGiveTheirSettingOthersAMessageAnd300Baud) {
  sim::DialogRecorder dialogs;
  EXPECT_EQ(ComLink::GetBaudRateConstant(300), 0);
  EXPECT_EQ(ComLink::GetBaudRateConstant(38400), 12);
  EXPECT_EQ(ComLink::GetBaudRateConstant(115200), 14);
  EXPECT_EQ(ComLink::GetBaudRateConstant(230400), 15);
  EXPECT_EQ(dialogs.count(), 0u);

  EXPECT_EQ(ComLink::GetBaudRateConstant(0), 0);
  ASSERT_EQ(dialogs.count(), 1u);
  EXPECT_EQ(dialogs.last().message, "Invalid baud rate 0");
  EXPECT_EQ(ComLink::GetBaudRateConstant(38401), 0);
  EXPECT_EQ(dialogs.count(), 2u);
}

class BridgeSerialOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TestApp();
    boardList.addItems({"WeDo", "PicoBoard"});
    boardList.setCurrentIndex(1);
    Utility::popBoard = &boardList;
    Utility::txtLedStatus = &status;
    Utility::sp = &port;
    App::useBoard = "PicoBoard";
    BoardHost::Operations host;
    host.ResetControls = [this] { ++resets; };
    BoardHost::Install(host);
  }
  void TearDown() override {
    BoardHost::Remove();
    port.Close();
    Utility::popBoard = nullptr;
    Utility::txtLedStatus = nullptr;
    Utility::sp = nullptr;
  }

  QComboBox boardList;
  QLineEdit status;
  platform::SerialPort port;
  sim::DialogRecorder dialogs;
  int resets = 0;
};

TEST_F(BridgeSerialOpen, OpensThePortRememberedForTheChosenRow) {
  sim::PtyDevice device;
  ASSERT_TRUE(device.ok());
  App::useComPort[1] = device.slavePath();

  ASSERT_TRUE(ComLink::ComPort_OpenShared({}));
  EXPECT_TRUE(ComLink::flgComPortOpen);
  EXPECT_EQ(port.PortName(), device.slavePath()) << "a name with / is used unchanged";
  EXPECT_EQ(port.Baud(), 38400);
  EXPECT_EQ(status.text(), "Attempting to communicate with PicoBoard");
  EXPECT_EQ(dialogs.count(), 0u);
  EXPECT_EQ(resets, 0);

  device.send("fresh");
  std::string received;
  sim::pumpUntil([&] { return (received += port.ReadAll()).size() >= 5; }, 2000ms);
  EXPECT_EQ(received, "fresh");
}

TEST_F(BridgeSerialOpen, PortThatDoesNotOpenIsReportedAndTheWindowReset) {
  App::useComPort[1] = "usbserial-A1";
  App::useMacPortNamePrefix = "/nonexistent/tty.";
  ComLink::SerialOpenHabits sphero;
  sphero.baudRate = 115200;
  sphero.cannotOpenMessage = "Cannot open serial port %1 (%2,N,8,1)";
  sphero.unableToOpenStatus = "Unable to open serial port to %1";

  EXPECT_FALSE(ComLink::ComPort_OpenShared(sphero));
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_EQ(port.PortName(), "/nonexistent/tty.usbserial-A1");
  ASSERT_EQ(dialogs.count(), 1u);
  EXPECT_EQ(dialogs.last().message, "Cannot open serial port usbserial-A1 (115200,N,8,1)")
      << "named without the prefix";
  EXPECT_EQ(status.text(), "Unable to open serial port to PicoBoard");
  EXPECT_EQ(resets, 1);
}

}  // namespace
