// "Scan for hardware": canned listings in place of the shell.
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/LinkLabel.h"
#include "ui/HardwareScan.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"

namespace {

TEST(UiScan, ListingsDecideMessageAndPortText) {
  // Title and port are decided separately. The first listed device wins, so ttyUSB1 beats the
  // ttyUSB0 after it. "LS whatever" counts as a failure for WeDo 2.0, while "lsblk-like
  // /dev/rfcomm2" passes for EV3, which needs "ls:". A listing with only /dev/ttyS0 gets the
  // "Search" title but leaves the port alone.
  const struct {
    const char* why;
    const char* board;
    std::string listing;
    const char* wantCommand;
    const char* wantTitle;
    const char* wantPort;  // the combo's text afterwards; "keep" for unchanged
  } kCases[] = {
      {"first of several USB devices", "PicoBoard", "/dev/ttyUSB1\n/dev/ttyUSB0\n", "ls /dev/ttyUSB*", "Search for USB",
       "/dev/ttyUSB1"},
      {"no device: ls complains", "PicoBoard", "ls: cannot access '/dev/ttyUSB*': No such file or directory\n",
       "ls /dev/ttyUSB*", "USB Setup", "keep"},
      {"empty listing", "SBrick", "  \n", "ls /dev/ttyACM*", "USB Setup", "keep"},
      {"two letters suffice for the dongle boards", "WeDo 2.0", "LS whatever", "ls /dev/ttyACM*", "USB Setup", "keep"},
      {"dongle found", "bb8", "/dev/ttyACM0\n", "ls /dev/ttyACM*", "Search for bluetooth", "/dev/ttyACM0"},
      {"bluetooth boards need ls: to fail", "EV3", "lsblk-like /dev/rfcomm2\n", "ls /dev/rfcomm*",
       "Search for bluetooth", "/dev/rfcomm2"},
      {"bluetooth failure", "NXT", "ls: cannot access '/dev/rfcomm*'", "ls /dev/rfcomm*", "Bluetooth Setup", "keep"},
      {"prefix found mid-line in any case", "Sphero", "bound: /DEV/RFCOMM0 ok", "ls /dev/rfcomm*",
       "Search for bluetooth", "/DEV/RFCOMM0"},
      {"a stopping colon is kept", "NXT with MotorControl22", "/dev/rfcomm1: bound\n", "ls /dev/rfcomm*",
       "Search for bluetooth", "/dev/rfcomm1:"},
      {"listing without the prefix", "PicoBoard", "/dev/ttyS0\n", "ls /dev/ttyUSB*", "Search for USB", "keep"},
  };
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  w.popBoard->addItem("bb8");  // board text in another case
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Dialogs pile up over all cases, so each case checks for one more than before.
    const size_t shownBefore = rig.dialogs.shown.size();
    rig.ChooseBoard(c.board);
    // Set after the board is chosen, so that it replaces whatever the choice put into the box.
    w.cboComPort->setEditText("before");
    std::string ran;
    // Stands in for the shell and notes the command line. The exit code is 0 even for listings
    // that hold an ls error, so the outcome has to come from the text alone.
    HardwareScan::RunCommand = [&](const std::string& line) {
      ran = line;
      return platform::ShellResult{0, c.listing};
    };
    std::string portWhileShown;
    // Runs while the message is up, which is the one moment to see that the port box has not
    // changed yet.
    rig.dialogs.onDialog = [&](const platform::MessageDialog&) {
      portWhileShown = w.cboComPort->currentText().toStdString();
    };
    w.lnkOpenDeviceManager->Action();
    EXPECT_EQ(ran, c.wantCommand);
    // Stops here if no message came, because back() would then give an earlier case's message or
    // read an empty list.
    ASSERT_EQ(rig.dialogs.shown.size(), shownBefore + 1);
    const platform::MessageDialog& shown = rig.dialogs.shown.back();
    EXPECT_EQ(shown.title, c.wantTitle);
    EXPECT_EQ(portWhileShown, "before");  // the box changes only after the message
    const std::string want = std::string(c.wantPort) == "keep" ? "before" : c.wantPort;
    EXPECT_EQ(w.cboComPort->currentText().toStdString(), want);
    // rfind from position 0 tests for a prefix. Titles starting with "Search" go with messages
    // that quote the listing after a blank line.
    if (std::string(c.wantTitle).rfind("Search", 0) == 0) {
      EXPECT_NE(shown.message.find("\r\n\r\n" + c.listing), std::string::npos);
    }
  }
  // RunCommand outlives the test, and the lambda refers to locals of the loop, so the real command
  // runner must be put back.
  HardwareScan::RunCommand = platform::ExecuteFixedCommandLine;
}

TEST(UiScan, BoardWithoutScanRunsNothing) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();  // WeDo
  bool ran = false;
  HardwareScan::RunCommand = [&](const std::string&) {
    ran = true;
    return platform::ShellResult{};
  };
  // Calls the handler itself. With WeDo it has to return before it runs a command or shows a
  // message.
  w.lnkOpenDeviceManager_Action();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(rig.dialogs.shown.empty());
  HardwareScan::RunCommand = platform::ExecuteFixedCommandLine;
}

TEST(UiScan, DeviceNameCharacters) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  EXPECT_TRUE(w.CharIsAlphaNumeric("/", ""));
  EXPECT_TRUE(w.CharIsAlphaNumeric("z", ""));
  EXPECT_FALSE(w.CharIsAlphaNumeric(":", ""));
  // The second argument names extra characters to accept: the colon refused above passes once it
  // is listed there.
  EXPECT_TRUE(w.CharIsAlphaNumeric(":", ":"));
  EXPECT_FALSE(w.CharIsAlphaNumeric(" ", ""));
  // A letter outside ASCII does not end the path, so the name is kept whole.
  EXPECT_EQ(HardwareScan::FirstDevicePath("/dev/ttyUSB0é", "/dev/ttyUSB"), "/dev/ttyUSB0é");
}

}  // namespace
