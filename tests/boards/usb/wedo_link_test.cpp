// Connecting to the WeDo hub, losing it, and what reaches it on the wire.
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "boards/usb/MyMacHIDMBS.h"
#include "boards/usb/WeDo.h"
#include "sim/hex.h"
#include "sim/program_rig.h"
#include "bridge/ComLink.h"
#include "core/AutoSizePushButton.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/hid.h"
#include "platform/timer.h"
#include "sim/denied_device.h"
#include "sim/test_app.h"
#include "sim/wedo_hub_sim.h"
#include "ui/winMain.h"
#include "ui/winTest.h"

namespace {

using namespace std::chrono_literals;
using sim::WeDoDevice::kMotor;
using sim::WeDoDevice::kTilt;

constexpr const char* kAllOff = "40 00 00 00 00 00 00 00";

// The seed text lets a test see the whole answer that the editor would get, whose last line tells
// the state of the link.
std::string Poll() {
  std::string reply = "_success from the bridge\r\n";
  WeDo::HandleScratch(reply, {"", "poll"});
  return reply;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length is compared first, because compare throws when its start lies past the end of the
  // string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs the open program against a simulated hub that is plugged in before the test connects. The
// hub attaches itself to the rig's HID backend, so the rig must be declared first; it is then also
// destroyed last.
class WeDoLink : public ::testing::Test {
 protected:
  void SetUp() override { rig.Open(); }

  std::string LastReport() const { return hub.outputReports().empty() ? "" : toHex(hub.outputReports().back()); }
  // Connects and waits until port A's device ID has been read.
  void ConnectWithMotorOnA() {
    hub.portA = {0, kMotor};
    rig.Connect("WeDo");
    ASSERT_TRUE(ComLink::flgComPortLinkEstablished);
    // motorOn chooses outputs by device ID, so a motor command sent before the ID is known would
    // reach nothing.
    ASSERT_TRUE(sim::pumpUntil([] { return WeDo::IDA == kMotor; }, 2s));
  }

  sim::ProgramRig rig;
  sim::WeDoHubSim hub{rig.hid};
};

TEST_F(WeDoLink, ConnectSwitchesOutputsOffAndReportsTheLink) {
  // A flag left on from before must not start the motor: the one report sent on connecting still
  // holds zeros.
  WeDo::MotorAOn = true;
  rig.Connect("WeDo");
  ASSERT_EQ(hub.outputReports().size(), 1u);
  EXPECT_EQ(LastReport(), kAllOff);
  EXPECT_EQ(rig.StatusText(), "Link established with WeDo");
  EXPECT_EQ(rig.Lamp(), "Green");
  EXPECT_TRUE(ComLink::flgComPortLinkEstablished);
  EXPECT_TRUE(winMain::instance().btnTest->isEnabled());
  // Connecting sets the poll timer going. Its ticks decode the input reports, so nothing would
  // reach the panel without it.
  EXPECT_EQ(Utility::tmr->Period(), WeDo::kPollPeriodMs);
  EXPECT_EQ(Utility::tmr->Mode(), platform::Timer::kModeMultiple);
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(WeDoLink, TicksDecodeTheLatestReportIntoThePanel) {
  hub.portA = {20, kTilt};
  rig.Connect("WeDo");
  // A raw 20 lies in tilt class 3, and the value is stored with its leading space.
  ASSERT_TRUE(sim::pumpUntil([] { return WeDo::sValueTilt == " 3"; }, 2s));
  EXPECT_NE(rig.LiveText().find("Volt\t153\t7.497V"), std::string::npos);
  EXPECT_NE(rig.LiveText().find(" ID_A\t38\tTilt"), std::string::npos);
}

// Does not use the fixture, because that would plug in a hub. Two other devices are present
// instead, so that finding any HID device at all is not enough.
TEST(WeDoLinkWithoutHub, NoHubIsReportedWithoutAMessage) {
  sim::ProgramRig rig;
  rig.Open();
  rig.hid.addDevice(0x0694, 4, "Some other LEGO device");
  rig.hid.addDevice(0x046d, 3, "A mouse");
  rig.Connect("WeDo");
  EXPECT_EQ(rig.StatusText(), "Unable to find WeDo");
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
}

TEST_F(WeDoLink, RefusedOpenIsReported) {
  // Someone else holds the hub, so the system refuses to open it again.
  auto holder = platform::Hid().Open(hub.device().info);
  ASSERT_TRUE(holder);
  rig.Connect("WeDo");
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.shown[0].message, "Failed to connect to LEGO USB Hub V1.00 Device.");
  EXPECT_EQ(rig.StatusText(), "Unable to connect to WeDo");
  EXPECT_FALSE(WeDo::MacHIDHandle);
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
}

// The hub's node belongs to root until the udev rules give it to the user.
TEST_F(WeDoLink, HubTheUserMayNotOpenSaysWhatToDo) {
  // The process ID in the name keeps test runs at the same time from sharing a node.
  const std::filesystem::path node =
      std::filesystem::temp_directory_path() / ("veltrix-hidraw-" + std::to_string(getpid()));
  // The temporary stream creates an empty file and closes it at once. Taking away all its
  // permissions then leaves a node that exists but may not be opened.
  std::ofstream(node) << "";
  ::chmod(node.c_str(), 0);
  // The path to this node is what sets the case apart from a plain refusal, so that the program
  // gives advice instead of "Failed to connect".
  hub.device().info.path = node.string();
  auto holder = platform::Hid().Open(hub.device().info);  // the test backend then refuses the program
  ASSERT_TRUE(holder);
  const struct {
    const char* language;
    const char* message;
  } kLanguages[] = {
      {"English",
       "The LEGO USB Hub V1.00 device is plugged in, but you may not open it. Install Veltrix's udev rules (the "
       "Veltrix package brings them) and plug the hub in again."},
      {"French-Français",
       "L'appareil LEGO USB Hub V1.00 est branché, mais vous n'avez pas le droit de l'ouvrir. Installez les règles "
       "udev de Veltrix (le paquet Veltrix les fournit) puis rebranchez le hub."},
  };
  for (const auto& l : kLanguages) {
    SCOPED_TRACE(l.language);
    Foreign::SetLanguage(l.language);
    {
      // File permissions do not stop root, so the connecting is done while this object lives; it
      // goes away before the checks.
      sim::AsUser user;
      ASSERT_TRUE(user.ok());
      rig.Connect("WeDo");
    }
    ASSERT_EQ(rig.dialogs.count(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].message, l.message);
    EXPECT_FALSE(WeDo::MacHIDHandle);
    EXPECT_TRUE(rig.ConnectShown());
  }
  std::filesystem::remove(node);
}

TEST_F(WeDoLink, SecondStartLetsGoOfTheFirstConnection) {
  rig.Connect("WeDo");
  ASSERT_TRUE(WeDo::MacHIDHandle);
  // The test backend opens a device only once: the second start can only
  // succeed when the first handle was released.
  WeDo::ComPort_Start();
  EXPECT_TRUE(WeDo::MacHIDHandle);
  // One all-off report for each start, and none from letting go of the first connection.
  EXPECT_EQ(hub.outputReports().size(), 2u);
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(WeDoLink, FailedOutputReportLosesTheLink) {
  // No events are pumped between the unplugging and the command, so the program still holds its
  // handle and the write itself fails.
  ConnectWithMotorOnA();
  // Pulled out; the program writes before it hears of the removal.
  hub.unplug();
  std::string reply;
  WeDo::HandleScratch(reply, {"", "motorOn", "motor A"});

  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.shown[0].message, "Failed to sendmessagememory to LEGO USB Hub V1.00 Device\r\n-1");
  EXPECT_EQ(rig.StatusText(), "Unable to connect to WeDo");
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_FALSE(winMain::instance().btnTest->isEnabled());
  EXPECT_TRUE(EndsWith(Poll(), "_problem Veltrix plugin not communicating with Wedo\n"));

  // The removal that follows finds nothing left to do.
  sim::pumpFor(100ms);
  EXPECT_EQ(rig.dialogs.count(), 1u);
}

TEST_F(WeDoLink, RemovedHubIsLetGoAndNothingIsWrittenToIt) {
  ConnectWithMotorOnA();
  std::string reply;
  WeDo::HandleScratch(reply, {"", "motorOn", "motor A"});
  // The motor must be running, so that the removal finds an output to stop.
  ASSERT_EQ(LastReport(), "40 7f 00 00 00 00 00 00");

  hub.unplug();
  // Here events are pumped first, so the program hears of the removal and drops its handle before
  // it tries to stop the motor.
  ASSERT_TRUE(sim::pumpUntil([] { return !WeDo::MacHIDHandle; }, 2s));
  sim::pumpFor(50ms);
  // One message: the stop after the removal wrote nothing, so no write failed.
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.shown[0].message, "Wedo has been removed!");
  EXPECT_EQ(rig.StatusText(), "Communication with WeDo was disconnected");
  EXPECT_FALSE(hub.isOpen());
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  EXPECT_TRUE(EndsWith(Poll(), "_problem Veltrix plugin not communicating with Wedo\n"));
}

TEST_F(WeDoLink, DisconnectWhileRunningSendsZerosAndLetsTheMotorCoast) {
  ConnectWithMotorOnA();
  std::string reply;
  WeDo::HandleScratch(reply, {"", "motorOn", "motor A"});
  rig.Disconnect();

  // The zeros must go out before the handle is released, because nothing can be written to the hub
  // afterwards.
  EXPECT_EQ(LastReport(), kAllOff);
  // Coasting is a state kept by the program and ended by its own timer, so it goes on after the
  // hub is closed.
  EXPECT_TRUE(WeDo::MotorACoasting);
  EXPECT_EQ(winMain::instance().tmrCoast->Period(), WeDo::kCoastPeriodMs);
  EXPECT_EQ(winMain::instance().tmrCoast->Mode(), platform::Timer::kModeMultiple);
  EXPECT_FALSE(hub.isOpen());
  EXPECT_EQ(rig.StatusText(), "Communication with WeDo was disconnected");
  // The coast timer ends the coasting.
  EXPECT_TRUE(sim::pumpUntil([] { return !WeDo::MotorACoasting; }, 2s));
}

TEST_F(WeDoLink, TestWindowRunsTheMotorOnAOnly) {
  hub.portB = {120, kTilt};
  ConnectWithMotorOnA();
  // The window's buttons depend on what is plugged in, so B's tilt sensor has to be known before
  // its button is pressed.
  ASSERT_TRUE(sim::pumpUntil([] { return WeDo::IDB == kTilt; }, 2s));
  winTest& test = winTest::instance();
  test.btn1->click();
  EXPECT_EQ(LastReport(), "40 7f 00 00 00 00 00 00");
  // Comparing the count shows that nothing was sent for B; the last report alone would look the
  // same if it were sent twice.
  const size_t sent = hub.outputReports().size();
  test.btn3->click();  // B has a tilt sensor: nothing to run
  EXPECT_EQ(hub.outputReports().size(), sent);
  test.btn2->click();
  EXPECT_EQ(LastReport(), kAllOff);
  EXPECT_TRUE(WeDo::MotorACoasting);
  // Started again so that closing the window has a running motor to stop.
  test.btn1->click();
  test.close();
  EXPECT_EQ(LastReport(), kAllOff);
  EXPECT_FALSE(WeDo::MotorAOn);
}

TEST_F(WeDoLink, ShortInputReportsAreIgnored) {
  hub.portA = {20, kTilt};
  rig.Connect("WeDo");
  ASSERT_TRUE(sim::pumpUntil([] { return WeDo::sValueTilt == " 3"; }, 2s));
  // Stops the simulator's steady reports, and the short wait lets those on their way arrive.
  // Otherwise a good report could follow the short one and hide its effect.
  hub.reporting = false;
  sim::pumpFor(30ms);
  const std::string good = WeDo::OldWedoBlock;
  // Three bytes end before A's device ID. Taken as a report, their e0 would be a raw 224 on A,
  // which is tilt class 4 and not 3.
  hub.device().pushInput(hex("00 10 e0"));
  sim::pumpFor(30ms);
  EXPECT_EQ(WeDo::OldWedoBlock.size(), 8u);
  EXPECT_EQ(WeDo::OldWedoBlock, good);
  // Gives the poll timer time to tick again, so that the tilt is checked after the short report
  // could have been decoded.
  sim::pumpFor(250ms);
  EXPECT_EQ(WeDo::sValueTilt, " 3");
}

}  // namespace
