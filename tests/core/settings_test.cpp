/*
 * Runs App's settings through load and save against an ini file in a temporary home, then compares
 * the App variables or the written bytes. Those variables are shared by the whole process, so
 * tests often put marker values in them to see what a load overwrites. Lists are held as "a|b" in
 * memory and stored as "a, b" in the file. The last test covers the language switches of the
 * command line and needs no file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QWidget>

#include "core/App.h"
#include "core/Foreign.h"
#include "core/IniFile.h"
#include "core/TextFile.h"
#include "core_test_support.h"

namespace {

// The file a run writes at exit: English, flag off, the Mac prefix as stored,
// board "WeDo 2.0" (row 1) on /dev/tty.usbmodem1, no port list, template
// "zerpin-t4", main window last at top 120, left 200.
const std::string kExampleFile =
    "\n"
    "[Settings]\n"
    "Language=English\n"
    "RefreshComPortAtStartUp=No\n"
    "\n"
    "[Target]\n"
    "MacPortNamePrefix=/dev/tty.usbserial-\n"
    "Port0=\n"
    "Port1=/dev/tty.usbmodem1\n"
    "Port2=\nPort3=\nPort4=\nPort5=\nPort6=\nPort7=\nPort8=\nPort9=\n"
    "Board=WeDo 2.0\n"
    "\n"
    "[Ports]\n"
    "List=\n"
    "\n"
    "[Template]\n"
    "Used=zerpin-t4\n"
    "\n"
    "[Forms]\n"
    "1=winMain\n"
    "\n"
    "[winMain Form]\n"
    "State=Fixed\n"
    "Top=120\n"
    "Left=200\n"
    "\n";

class CoreSettings : public testing::Test {
 protected:
  // App gets no path from the tests and must find this file through home_, which is new for each
  // test because gtest builds a fixture object per test.
  std::filesystem::path settingsFile() const { return home_ / "Veltrix(Mac).ini"; }
  coretest::TempHome home_;
};

TEST_F(CoreSettings, ExampleFileRoundTripsByteForByte) {
  // Guards the constant itself against a lost or added line.
  ASSERT_EQ(std::count(kExampleFile.begin(), kExampleFile.end(), '\n'), 33);
  coretest::WriteFile(settingsFile(), kExampleFile);
  App::LoadSettings();
  EXPECT_EQ(App::useBoard, "WeDo 2.0");
  EXPECT_EQ(App::useComPort[1], "/dev/tty.usbmodem1");
  EXPECT_EQ(App::useMacPortNamePrefix, "/dev/tty.usbserial-");
  EXPECT_EQ(Foreign::useLanguage, "English");
  // No window is closed in this test, so the form sections must survive from the load to the save.
  App::SaveSettings();
  EXPECT_EQ(coretest::ReadFile(settingsFile()), kExampleFile);
}

TEST_F(CoreSettings, ExampleFileIsWrittenFromTheProperties) {
  App::useLanguage = "English";
  App::useMacPortNamePrefix = "/dev/tty.usbserial-";
  App::useComPort[1] = "/dev/tty.usbmodem1";
  // Port0 to Port9 reach the file; slot 10 is filled to show that it does not.
  App::useComPort[10] = "never saved";
  App::useBoard = "WeDo 2.0";
  App::useTemplate = "zerpin-t4";
  QWidget window;
  window.setGeometry(200, 120, 741, 440);
  // Must run before SaveSettings, which writes the position recorded here: x 200 becomes Left=200
  // and y 120 becomes Top=120. Width and height are not in the file.
  App::FormClosed(window, "winMain", -2);
  App::SaveSettings();
  EXPECT_EQ(coretest::ReadFile(settingsFile()), kExampleFile);
}

TEST_F(CoreSettings, FirstStartWithoutFile) {
  App::useLanguage = "English";
  App::useBoard = "EV3";
  // Without a file, loading empties the old values. App::useLanguage is then empty while Foreign
  // uses English, so the two can differ.
  App::LoadSettings();
  EXPECT_EQ(App::useBoard, "");
  EXPECT_EQ(App::useLanguage, "");
  EXPECT_EQ(Foreign::useLanguage, "English");
  // Serial devices are /dev/ttyUSB0 and alike here.
  EXPECT_EQ(App::useMacPortNamePrefix, "/dev/");
  EXPECT_EQ(App::useComPort[10], "");
}

TEST_F(CoreSettings, OnlyARegularFileIsRead) {
  // A FIFO would hold the start in open() for ever, waiting for a writer.
  ASSERT_EQ(::mkfifo(settingsFile().c_str(), 0600), 0);
  App::useBoard = "EV3";
  App::LoadSettings();
  EXPECT_EQ(App::useBoard, "") << "read as a first start";
  // Saving puts a real settings file in its place.
  App::useBoard = "WeDo";
  App::SaveSettings();
  // Emptied so that "WeDo" can only come back from the saved file.
  App::useBoard = "";
  App::LoadSettings();
  EXPECT_EQ(App::useBoard, "WeDo");

  // The shared reader of settings and language files refuses the others too.
  for (const std::filesystem::path& other : {home_ / ".", std::filesystem::path("/dev/zero")})
    EXPECT_FALSE(ReadFileStart(other, 100).has_value()) << other;
}

TEST_F(CoreSettings, ValuesAsReadFromAHandWrittenFile) {
  coretest::WriteFile(settingsFile(),
                      "[settings]\nlanguage = Foreign\nRefreshComPortAtStartUp=yes\n"
                      "[TARGET]\nMacPortNamePrefix=   \nPort10=x\nboard=NXT\n"
                      "[Ports]\nList= a,,b ,\n[Template]\nUsed=a, b\n");
  App::useComPort[10] = "";
  IniFile::IniFile_SetFile("");
  // Reads the stored values before LoadSettings empties the port list. Section and key names match
  // in either case, and empty list items fall away: " a,,b ," becomes "a|b".
  App::Settings(true);
  EXPECT_EQ(App::useLanguage, "Foreign");
  EXPECT_TRUE(App::flgRefreshComPortAtStartUp);
  EXPECT_EQ(App::useBoard, "NXT");
  EXPECT_EQ(App::useComPort[10], "");
  EXPECT_EQ(App::useComPortList, "a|b");
  EXPECT_EQ(App::useTemplate, "a|b");

  App::LoadSettings();
  EXPECT_EQ(App::useMacPortNamePrefix, "/dev/") << "a blank prefix gets the default";
  EXPECT_EQ(App::useComPortList, "") << "the port list is rebuilt every run";

  App::useComPortList = "ttyUSB0|ttyACM1";
  App::SaveSettings();
  const std::string written = coretest::ReadFile(settingsFile());
  // The line breaks make the search match a whole line; "yes" was read, "Yes" is written.
  EXPECT_NE(written.find("\nRefreshComPortAtStartUp=Yes\n"), std::string::npos);
  EXPECT_NE(written.find("\nList=ttyUSB0, ttyACM1\n"), std::string::npos);
  EXPECT_NE(written.find("\nUsed=a, b\n"), std::string::npos);
  EXPECT_NE(written.find("\nBoard=NXT\n"), std::string::npos);
  EXPECT_EQ(written.find("Port10"), std::string::npos);
}

TEST_F(CoreSettings, StoredPrefixIsKept) {
  coretest::WriteFile(settingsFile(), "[Target]\nMacPortNamePrefix=/dev/cu.\n");
  App::LoadSettings();
  EXPECT_EQ(App::useMacPortNamePrefix, "/dev/cu.");
}

TEST(CoreLanguageSwitches, WholeArgumentsOnly) {
  // "/opt/English/veltrix" contains "/English", so a substring search would wrongly switch the
  // language. French wins even when "/English" comes after it.
  const struct {
    const char* why;
    std::vector<std::string> arguments;
    const char* want;
  } kCases[] = {
      {"lower case", {"veltrix", "/english"}, "English"},
      {"upper case", {"veltrix", "/FRENCH"}, "French-Français"},
      {"both: French wins", {"veltrix", "/French", "/English"}, "French-Français"},
      {"a program folder named English", {"/opt/English/veltrix"}, "kept"},
      {"switch inside another argument", {"veltrix", "x/Frenchy"}, "kept"},
      {"no switch", {"veltrix"}, "kept"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Set again for each case, since a list without a switch must leave the value alone.
    App::useLanguage = "kept";
    App::ApplyLanguageSwitches(c.arguments);
    EXPECT_EQ(App::useLanguage, c.want);
  }
}

}  // namespace
