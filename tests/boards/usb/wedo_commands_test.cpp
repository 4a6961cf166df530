// The editor's commands to the WeDo board, on the module's output state.
// No hub is connected here, so every send reaches nothing.
#include <gtest/gtest.h>

#include "boards/usb/InstallUsbBoards.h"
#include "boards/usb/WeDo.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

// The reply starts with a marker text, so a test can see whether a command wrote to it. Outputs
// are judged by the WeDo statics instead.
std::string Command(const std::vector<std::string>& path) {
  std::string reply = "untouched";
  WeDo::HandleScratch(reply, path);
  return reply;
}

// Ports C and D get ID 0, no device, unless a test names them. The IDs are statics and stay set
// until the next call.
void SetIds(int32_t a, int32_t b, int32_t c = 0, int32_t d = 0) {
  WeDo::IDA = a;
  WeDo::IDB = b;
  WeDo::IDC = c;
  WeDo::IDD = d;
}

// One digit for each output in the order A, B, C, D: "0100" means that B alone is on.
std::string OnFlags() {
  std::string s;
  for (bool on : {WeDo::MotorAOn, WeDo::MotorBOn, WeDo::MotorCOn, WeDo::MotorDOn}) s += on ? '1' : '0';
  return s;
}

// Motors are driven for IDs 235 to 245 and servos for 99 to 108. These bands are one narrower at
// each end than the names on the panel: GetID calls 234 and 246 "Motor" and 98 and 109 "Servo",
// yet "motor A" leaves all four off.
TEST(WeDoCommands, MotorOnChoosesByDeviceId) {
  const struct {
    const char* why;
    int32_t idA, idB;
    const char* word;
    const char* on;  // A, B, C, D
  } kCases[] = {
      {"motor, lowest motor ID", 235, 0, "motor A", "1000"},
      {"motor, highest motor ID", 245, 0, "motor A", "1000"},
      {"servo, lowest ID", 99, 0, "motor A", "1000"},
      {"servo, highest ID", 108, 0, "motor A", "1000"},
      {"just below the motor IDs", 234, 0, "motor A", "0000"},
      {"just above the motor IDs", 246, 0, "motor A", "0000"},
      {"just below the servo IDs", 98, 0, "motor A", "0000"},
      {"just above the servo IDs", 109, 0, "motor A", "0000"},
      {"a tilt sensor is no motor", 38, 0, "motor A", "0000"},
      {"a lamp is no motor", 200, 240, "motor A", "0000"},
      {"motor B alone", 240, 240, "motor B", "0100"},
      {"lights choose lamps only", 200, 240, "lights", "1000"},
      {"light is the same word", 240, 192, "light", "0100"},
      {"motor chooses motors and servos", 240, 100, "motor", "1100"},
      {"motor leaves lamps", 200, 240, "motor", "0100"},
      {"any other word takes all three kinds", 200, 100, "everything", "1100"},
      {"letter case does not matter", 240, 0, "MOTOR a", "1000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // An output left on by an earlier case would stay on and be taken for this case's work.
    WeDo::MotorAOn = WeDo::MotorBOn = WeDo::MotorCOn = WeDo::MotorDOn = false;
    // C and D keep ID 0, so even "everything" gives "1100" and not "1111": an unknown word still
    // passes over ports without a motor, servo or lamp.
    SetIds(c.idA, c.idB);
    EXPECT_EQ(Command({"", "motorOn", c.word}), "untouched");
    EXPECT_EQ(OnFlags(), c.on);
  }
}

TEST(WeDoCommands, MotorOffStopsAndLetsRunningOutputsCoast) {
  // A carries a tilt sensor and B a lamp, so the two stops below differ in both the word and the
  // device.
  SetIds(38, 200);
  WeDo::MotorAOn = true;
  Command({"", "motorOff", "motor A"});  // stops A whatever is plugged in
  EXPECT_FALSE(WeDo::MotorAOn);
  EXPECT_TRUE(WeDo::MotorACoasting);

  WeDo::MotorBOn = true;
  Command({"", "motorOff", "lights"});  // a lamp goes dark at once
  EXPECT_FALSE(WeDo::MotorBOn);
  EXPECT_FALSE(WeDo::MotorBCoasting);

  // C has ID 0 here and still coasts, while D does not: what counts for this word is whether the
  // output was on.
  WeDo::MotorCOn = true;
  Command({"", "motorOff", "whatever"});  // all four
  EXPECT_FALSE(WeDo::MotorCOn);
  EXPECT_TRUE(WeDo::MotorCCoasting);
  EXPECT_FALSE(WeDo::MotorDCoasting);  // was not on
}

TEST(WeDoCommands, StartMotorPowerSetsPowerAndSwitchesOn) {
  // Unlike motorOn, this does not ask the device IDs: all four outputs take the power and switch
  // on, though the ports do not hold four lamps.
  Command({"", "startMotorPower", "lights", "50"});
  EXPECT_EQ(OnFlags(), "1111");
  for (int32_t p : {WeDo::MotorAPower, WeDo::MotorBPower, WeDo::MotorCPower, WeDo::MotorDPower}) EXPECT_EQ(p, 50);

  Command({"", "startMotorPower", "motor B", "150"});
  EXPECT_EQ(WeDo::MotorBPower, 150);  // stored as given; the report bounds it
  EXPECT_EQ(WeDo::MotorAPower, 50);
}

TEST(WeDoCommands, SetMotorDirection) {
  Command({"", "setMotorDirection", "motor A", "reverse"});
  EXPECT_EQ(WeDo::MotorADir, -1);
  // "other way" turns the stored direction round, so the -1 from the line before becomes 1. The
  // fixed words "that way" and "this way" give -1 and 1 whatever was stored.
  Command({"", "setMotorDirection", "motor A", "other way"});
  EXPECT_EQ(WeDo::MotorADir, 1);
  Command({"", "setMotorDirection", "motor A", "that way"});
  EXPECT_EQ(WeDo::MotorADir, -1);
  EXPECT_EQ(WeDo::MotorBDir, 0);
  Command({"", "setMotorDirection", "all", "this way"});
  EXPECT_EQ(WeDo::MotorDDir, 1);
  // A word that names no direction is not skipped; it overwrites the stored direction with 0.
  Command({"", "setMotorDirection", "all", "sideways"});
  EXPECT_EQ(WeDo::MotorADir, 0);
  EXPECT_EQ(WeDo::MotorDDir, 0);
}

TEST(WeDoCommands, ResetAllStopsEveryOutputAndKeepsPowerAndDirection) {
  Command({"", "startMotorPower", "all", "30"});
  Command({"", "setMotorDirection", "all", "that way"});
  // Upper case again: this command, too, is matched without regard to case.
  Command({"", "RESET_ALL"});
  EXPECT_EQ(OnFlags(), "0000");
  EXPECT_TRUE(WeDo::MotorACoasting && WeDo::MotorDCoasting);
  // The reset clears the on flags but leaves the stored power of 30 and direction of -1.
  EXPECT_EQ(WeDo::MotorCPower, 30);
  EXPECT_EQ(WeDo::MotorCDir, -1);
}

TEST(WeDoCommands, MissingOrUnknownElementsDoNoHarm) {
  SetIds(240, 240);
  // Most paths stop just before an element that the command would read next, such as the output
  // word or the power. Each must come back without reading past the end and without touching the
  // reply.
  const std::vector<std::vector<std::string>> kPaths = {
      {},
      {""},
      {"", "motorOn"},
      {"", "motorOff"},
      {"", "startMotorPower"},
      {"", "startMotorPower", "motor A"},
      {"", "setMotorDirection"},
      {"", "motorOnFor"},
      {"", "motorOnFor", "4"},
      {"", "fly", "motor A"},
  };
  for (const auto& path : kPaths) EXPECT_EQ(Command(path), "untouched");
  // A power that is not a number reads as 0, which drives nothing.
  EXPECT_EQ(WeDo::MotorAPower, 0);
}

TEST(WeDoCommands, PollReplacesTheBridgeStatusAndSaysNoHub) {
  // Each job id carries its own leading space, so the list can follow "_busy" directly.
  App::sBusy = " 7 9";
  const std::string reply = Command({"", "POLL"});
  // The WeDo answer replaces the text it was given, where the PicoBoard's answer is added after
  // it.
  EXPECT_EQ(reply.find("untouched"), std::string::npos);
  const std::string tail = "isTilted/right false\n_busy 7 9\n_problem Veltrix plugin not communicating with Wedo\n";
  // Must be fatal: with a shorter reply the unsigned subtraction below would wrap and substr would
  // throw.
  ASSERT_GE(reply.size(), tail.size());
  EXPECT_EQ(reply.substr(reply.size() - tail.size()), tail);
  EXPECT_EQ(reply.substr(0, 9), "distance\n");
}

// For motorOnFor, whose path holds a job id, an output word and a number of seconds. The id stays
// in App::sBusy while the block waits, so the tests follow a block by watching that list as they
// pump events. Both ports carry motors.
class WeDoTimedBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TestApp();
    InstallUsbBoards();
    App::useBoard = "WeDo";
    SetIds(240, 240);
  }
  // Looks for the id with a space on both sides, so that "1" is not found inside " 12". The space
  // added at the end lets the last id match as well.
  static bool Listed(const std::string& id) { return (App::sBusy + " ").find(" " + id + " ") != std::string::npos; }
};

TEST_F(WeDoTimedBlock, JobIsListedWhileTheMotorRunsAndStopsItAfter) {
  Command({"", "motorOnFor", "12", "motor A", "1"});
  // Checked before any events are pumped: the command itself switches the motor on, not the
  // thread.
  EXPECT_TRUE(WeDo::MotorAOn);
  ASSERT_TRUE(sim::pumpUntil([] { return Listed("12"); }, 500ms));
  sim::pumpFor(500ms);
  EXPECT_TRUE(WeDo::MotorAOn);
  ASSERT_TRUE(sim::pumpUntil([] { return !Listed("12"); }, 2s));
  // Checked as soon as the id is gone: the motor must be stopped by the time the editor sees the
  // block end.
  EXPECT_FALSE(WeDo::MotorAOn);
  EXPECT_TRUE(WeDo::MotorACoasting);
}

TEST_F(WeDoTimedBlock, MenuWordsOfTheInterfaceLanguageCountAsEnglish) {
  // The map is filled by hand with just the words these commands use. Without the translation
  // "moteur B" would count as an unknown word and reach A as well.
  App::useLanguage = "French";
  Foreign::dForeignToEnglish["moteur B"] = "motor B";
  Foreign::dForeignToEnglish["dans l'autre sens"] = "that way";
  Command({"", "setMotorDirection", "moteur B", "dans l'autre sens"});
  EXPECT_EQ(WeDo::MotorBDir, -1);
  // The job id passes untranslated even when it looks like a menu word.
  Foreign::dForeignToEnglish["12"] = "motor A";
  Command({"", "motorOnFor", "12", "moteur B", "1"});
  EXPECT_EQ(OnFlags(), "0100");
  ASSERT_TRUE(sim::pumpUntil([] { return Listed("12"); }, 500ms));
  // The thread was handed the English word: it stops B, and only B.
  WeDo::MotorAOn = true;
  ASSERT_TRUE(sim::pumpUntil([] { return !Listed("12"); }, 2s));
  EXPECT_EQ(OnFlags(), "1000");
}

TEST_F(WeDoTimedBlock, ResetAllDoesNotEndTheBlock) {
  Command({"", "motorOnFor", "5", "motor", "1"});
  ASSERT_TRUE(sim::pumpUntil([] { return Listed("5"); }, 500ms));
  Command({"", "reset_all"});
  EXPECT_EQ(OnFlags(), "0000");
  // The reset stops the outputs at once but leaves the waiting thread alone, so the editor's block
  // still lasts its full second.
  EXPECT_TRUE(Listed("5"));
  // Switched on again meanwhile: the block's end stops it once more.
  Command({"", "motorOn", "motor B"});
  ASSERT_TRUE(sim::pumpUntil([] { return !Listed("5"); }, 2s));
  EXPECT_FALSE(WeDo::MotorBOn);
}

TEST_F(WeDoTimedBlock, ABlockPastTheWaitingLimitIsAnsweredAndNotRun) {
  // Fills every waiting place. The ids w0, w1 and so on cannot be mistaken for the 12 checked
  // below.
  for (int i = 0; i < MotorDelayThread::kMaxWaiting; ++i)
    ASSERT_TRUE(MotorDelayThread::Start("light", std::chrono::seconds(1), "w" + std::to_string(i)));
  Command({"", "motorOnFor", "12", "motor A", "1"});
  EXPECT_FALSE(WeDo::MotorAOn);
  EXPECT_FALSE(Listed("12")) << "the editor's block ends at once";
  // Lets the waiting jobs run out, so none is left to end during a later test.
  ASSERT_TRUE(sim::pumpUntil([] { return App::sBusy.empty(); }, 3s));
}

TEST_F(WeDoTimedBlock, OverlappingBlocksEachKeepTheirOwnId) {
  Command({"", "motorOnFor", "1", "motor A", "1"});
  // The first block ends about 1 s after its start and the second at about 1.4 s, which leaves
  // some 400 ms in which only the id 2 is listed.
  sim::pumpFor(400ms);
  Command({"", "motorOnFor", "2", "motor A", "1"});
  ASSERT_TRUE(sim::pumpUntil([] { return !Listed("1"); }, 2s));
  // The first block's end stops A although the second still waits.
  EXPECT_FALSE(WeDo::MotorAOn);
  EXPECT_TRUE(Listed("2"));
  ASSERT_TRUE(sim::pumpUntil([] { return !Listed("2"); }, 2s));
}

}  // namespace
