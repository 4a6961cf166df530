/*
 * Checks how ComLink maps a baud rate to its setting and how ComPort_OpenShared opens the port
 * remembered for the selected board row. The fixture points Utility's shared pointers at its own
 * widgets and port, so a test can read the outcome from the open flag, the port, the status field,
 * the recorded dialogs and the reset count. The opens run against a pseudo-terminal, a path that
 * does not exist and a device the user has no right to open.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <chrono>

#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "sim/denied_device.h"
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

  // 0 is the setting of 300 baud as well as the fallback, so the return value alone cannot tell a
  // known 300 from an unknown rate; the dialog count does.
  EXPECT_EQ(ComLink::GetBaudRateConstant(0), 0);
  ASSERT_EQ(dialogs.count(), 1u);
  EXPECT_EQ(dialogs.last().message, "Invalid baud rate 0");
  // One off a known rate: the match is exact, with no rounding to 38400, and this second unknown
  // rate adds a message of its own.
  EXPECT_EQ(ComLink::GetBaudRateConstant(38401), 0);
  EXPECT_EQ(dialogs.count(), 2u);
}

class BridgeSerialOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TestApp();
    boardList.addItems({"WeDo", "PicoBoard"});
    // Row 1 is why the tests store their port name in App::useComPort[1].
    boardList.setCurrentIndex(1);
    Utility::popBoard = &boardList;
    Utility::txtLedStatus = &status;
    Utility::sp = &port;
    App::useBoard = "PicoBoard";
    BoardHost::Operations host;
    host.ResetControls = [this] { ++resets; };
    BoardHost::Install(host);
  }
  // The globals and the installed hook point into this fixture object, which ends with its test,
  // so they are cleared before a later test could reach a dead widget or counter.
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

  // Empty habits leave the defaults in force, here 38400 baud and the standard status texts.
  ASSERT_TRUE(ComLink::ComPort_OpenShared({}));
  EXPECT_TRUE(ComLink::flgComPortOpen);
  EXPECT_EQ(port.PortName(), device.slavePath()) << "a name with / is used unchanged";
  EXPECT_EQ(port.Baud(), 38400);
  EXPECT_EQ(status.text(), "Attempting to communicate with PicoBoard");
  EXPECT_EQ(dialogs.count(), 0u);
  EXPECT_EQ(resets, 0);

  device.send("fresh");
  std::string received;
  // The bytes may arrive in pieces, so each pass appends what has come until 5 are there, the
  // length of "fresh".
  sim::pumpUntil([&] { return (received += port.ReadAll()).size() >= 5; }, 2000ms);
  EXPECT_EQ(received, "fresh");
}

TEST_F(BridgeSerialOpen, PortThatDoesNotOpenIsReportedAndTheWindowReset) {
  App::useComPort[1] = "usbserial-A1";
  // A name without / gets this prefix, so the path tried is /nonexistent/tty.usbserial-A1.
  App::useMacPortNamePrefix = "/nonexistent/tty.";
  ComLink::SerialOpenHabits sphero;
  sphero.baudRate = 115200;
  // %1 takes the port name as it was remembered and %2 the rate; in the status text below, %1
  // takes the board's name instead.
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

// Everything else about the failed open stays: the status, the reset window.
TEST_F(BridgeSerialOpen, PortTheUserMayNotOpenSaysWhyAndWhatToDo) {
  sim::DeniedPty device;
  App::useComPort[1] = device.slavePath();
  const struct {
    const char* language;
    std::string opening;
  } kLanguages[] = {
      {"English", "Port " + device.slavePath() + " is there, but you may not open it."},
      {"French-Français", "Le port " + device.slavePath() + " existe, mais vous n'avez pas le droit de l'ouvrir."},
  };
  for (const auto& l : kLanguages) {
    SCOPED_TRACE(l.language);
    Foreign::SetLanguage(l.language);
    // The recorder keeps the dialogs of both rounds, so each round counts from here.
    const size_t before = dialogs.count();
    {
      // The inner scope ends this object before the checks, so only the open runs under it.
      sim::AsUser user;
      ASSERT_TRUE(user.ok());
      EXPECT_FALSE(ComLink::ComPort_OpenShared({}));
    }
    EXPECT_FALSE(ComLink::flgComPortOpen);
    ASSERT_EQ(dialogs.count(), before + 1);
    const std::string& message = dialogs.last().message;
    EXPECT_EQ(message.substr(0, l.opening.size()), l.opening);
    EXPECT_NE(message.find("sudo adduser $USER dialout"), std::string::npos);
    EXPECT_NE(message.find("udev"), std::string::npos);
    EXPECT_EQ(dialogs.last().title, "Veltrix");
  }
  Foreign::SetLanguage("English");
  EXPECT_EQ(status.text(), "Unable to open port to PicoBoard");
  // One reset for each failed open, in two languages.
  EXPECT_EQ(resets, 2);
}

}  // namespace
