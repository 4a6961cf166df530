/*
 * Checks that link events reach the chosen board's module, and that status text and lamp colour
 * reach the window's controls. The dispatch tests put a name in App::useBoard, drive ComLink's
 * calls and compare the log that recording boards share. The end-of-link test installs a board
 * whose stop calls back into ComLink, to fix the order of nested calls. The status tests point
 * Utility's static pointers at the fixture's own widgets and read those back. ComLink, App and
 * Utility hold shared static state, so each test sets the board or controls it needs before it
 * calls.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "bridge/recording_board.h"
#include "core/App.h"
#include "core/Utility.h"

namespace {

using Log = std::vector<std::string>;

Log RunAllFour() {
  // Log() hands out one list shared by all recording boards, so it is emptied first and returned
  // as a copy. The result then holds the calls of this round alone.
  RecordingBoard::Log().clear();
  ComLink::ComPort_Start();
  ComLink::ComPort_DataReceived("x");
  ComLink::PollTimer_Ticked();
  ComLink::ComPort_Stop();
  return RecordingBoard::Log();
}

Log Expected(const std::string& board) {
  // The name is spelled as the installed row has it, not as useBoard has it: "nxt with
  // motorcontrol22" must log "NXT with MotorControl22.start".
  return {board + ".start", board + ".data x", board + ".tick", board + ".stop"};
}

// The whole name has to match, with case ignored. "WeDo 2.0" and "WeDo" reach different rows, and
// "WeDo 3.0" reaches none although it begins with "WeDo".
TEST(BridgeLinkDispatch, FirstEqualNameInTheFixedOrderIsCalled) {
  RecordingBoard::InstallAll();
  const struct {
    const char* useBoard;
    Log calls;
  } kCases[] = {
      {"PicoBoard", Expected("PicoBoard")},
      {"nxt with motorcontrol22", Expected("NXT with MotorControl22")},
      {"NXT", Expected("NXT")},
      {"BB8", Expected("BB8")},
      {"Ollie", Expected("Ollie")},
      {"SBrick", Expected("SBrick")},
      {"WEDO 2.0", Expected("WeDo 2.0")},
      {"WeDo", Expected("WeDo")},
      {"Sphero", Expected("Sphero")},
      {"Tolvane Board", {}},
      {"", {}},
      {"WeDo 3.0", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.useBoard);
    App::useBoard = c.useBoard;
    EXPECT_EQ(RunAllFour(), c.calls);
  }
}

TEST(BridgeLinkDispatch, BoardWithoutARowAndEmptyTextReachNothing) {
  RecordingBoard::Install("EV3");
  App::useBoard = "PicoBoard";  // no row installed
  EXPECT_EQ(RunAllFour(), Log{});

  App::useBoard = "EV3";
  RecordingBoard::Log().clear();
  // The board does have a row here, so the empty log comes from the empty text alone: a data event
  // without text is not passed on.
  ComLink::ComPort_DataReceived("");
  EXPECT_EQ(RecordingBoard::Log(), Log{});
}

TEST(BridgeLinkEnd, AnEndUnderWayTakesNoSecondCallAndThenRunsWhatWaitedForIt) {
  // A board whose stop waits for its device; a second Disconnect and the
  // window's close come inside that wait.
  Log log;
  // Starts as true, so the later EXPECT_FALSE holds only if the nested call really ran and was
  // refused.
  bool secondCallTaken = true;
  BoardModule slow;
  slow.ComPort_Stop = [&] {
    log.push_back(ComLink::LinkEnding() ? "stop, ending" : "stop");
    secondCallTaken = ComLink::ComPort_Stop();
    // Queued while the end is under way, so it must run after this handler has returned. By then
    // LinkEnding() is false again, and the entry reads "close" rather than "close, ending".
    ComLink::AfterLinkEnd([&] { log.push_back(ComLink::LinkEnding() ? "close, ending" : "close"); });
    log.push_back("last words");
  };
  ASSERT_TRUE(BoardModules::Install("Sphero", std::move(slow)));
  App::useBoard = "Sphero";

  EXPECT_TRUE(ComLink::ComPort_Stop());
  EXPECT_FALSE(secondCallTaken);
  EXPECT_EQ(log, (Log{"stop, ending", "last words", "close"}));
  EXPECT_FALSE(ComLink::LinkEnding());

  // With no end under way both go ahead at once.
  log.clear();
  ComLink::AfterLinkEnd([&] { log.push_back("close"); });
  EXPECT_EQ(log, Log{"close"});
  // A finished end leaves nothing behind that blocks the next one: the same board stops again and
  // adds its three entries after the "close" logged above.
  EXPECT_TRUE(ComLink::ComPort_Stop());
  EXPECT_EQ(log, (Log{"close", "stop, ending", "last words", "close"}));
}

class BridgeLinkStatus : public ::testing::Test {
 protected:
  // The static pointers would outlive the widgets, which are members and die with the fixture, so
  // they are cleared before that.
  void TearDown() override {
    Utility::ledCommsLinkStatus = nullptr;
    Utility::txtLedStatus = nullptr;
  }
  // Called by each test rather than from a SetUp, so that a test can also set a status while no
  // control is bound.
  void Bind() {
    Utility::ledCommsLinkStatus = &lamp;
    Utility::txtLedStatus = &field;
  }
  QWidget lamp;
  QLineEdit field;
};

TEST_F(BridgeLinkStatus, SameStatusIsNotShownAgainUnlessForced) {
  Bind();
  ComLink::SetCommsLinkStatus("Link established with %1", "EV3", false);
  EXPECT_EQ(field.text(), "Link established with EV3");
  EXPECT_EQ(lamp.toolTip(), "Link established with EV3");

  // Mark the field: an update would overwrite the mark.
  field.setText("mark");
  ComLink::SetCommsLinkStatus("Link established with %1", "EV3", false);
  // Text and argument are both compared without regard to case, so this counts as the status
  // already shown and the mark stays.
  ComLink::SetCommsLinkStatus("link established with %1", "ev3", false);
  EXPECT_EQ(field.text(), "mark");

  ComLink::SetCommsLinkStatus("Link established with %1", "EV3", true);
  EXPECT_EQ(field.text(), "Link established with EV3");

  ComLink::SetCommsLinkStatus("Link established with %1", "NXT", false);
  EXPECT_EQ(field.text(), "Link established with NXT");
}

TEST_F(BridgeLinkStatus, EmptyArgumentIsNoArgument) {
  Bind();
  // An argument given to a text without "%1" would be appended to it.
  ComLink::SetCommsLinkStatus("Press green button on top of WeDo 2.0...", "", false);
  EXPECT_EQ(field.text(), "Press green button on top of WeDo 2.0...");
  // The empty string is not kept in the cache as an argument either, so showing the cached status
  // again appends nothing.
  EXPECT_TRUE(ComLink::useComPortStatusArgs.empty());
}

TEST_F(BridgeLinkStatus, CacheIsKeptBeforeTheControlsAreBound) {
  EXPECT_EQ(ComLink::useComPortStatus, "\"Com port link not opened\"");
  ComLink::SetCommsLinkStatus("Not connected to %1", "WeDo", false);
  EXPECT_EQ(ComLink::useComPortStatus, "Not connected to %1");
  EXPECT_EQ(ComLink::useComPortStatusArgs, std::vector<std::string>{"WeDo"});
  ComLink::SetCommsLinkLed("Red");  // no lamp: nothing to colour

  Bind();
  // The comparison is with the cached pair, not with what the field shows. The field stays empty
  // although it has never displayed this status.
  ComLink::SetCommsLinkStatus("Not connected to %1", "WeDo", false);
  EXPECT_EQ(field.text(), "") << "the same pair is not shown again";
  // Forcing the cached pair through is how a control bound late catches up with the status set
  // before it existed.
  ComLink::SetCommsLinkStatusArgs(ComLink::useComPortStatus, ComLink::useComPortStatusArgs, true);
  EXPECT_EQ(field.text(), "Not connected to WeDo");
}

TEST_F(BridgeLinkStatus, EachArgumentFillsItsOwnPlaceholder) {
  Bind();
  ComLink::SetCommsLinkStatusArgs("Connected with %1 (%2)", {"SBrick", "AA:BB:CC:DD:EE:FF"}, false);
  EXPECT_EQ(field.text(), "Connected with SBrick (AA:BB:CC:DD:EE:FF)");
  field.clear();
  ComLink::SetCommsLinkStatusArgs("Connected with %1 (%2)", {"sbrick", "aa:bb:cc:dd:ee:ff"}, false);
  EXPECT_EQ(field.text(), "") << "the same status is not shown again";
  // One differing argument is enough to make a new status: the board name is the same, only the
  // address has changed.
  ComLink::SetCommsLinkStatusArgs("Connected with %1 (%2)", {"SBrick", "11:22:33:44:55:66"}, false);
  EXPECT_EQ(field.text(), "Connected with SBrick (11:22:33:44:55:66)");
}

TEST_F(BridgeLinkStatus, LampTakesTheThreeColoursByName) {
  Bind();
  const auto fill = [&] { return lamp.palette().color(QPalette::Window); };
  ComLink::SetCommsLinkLed("Green");
  EXPECT_EQ(fill(), QColor(0, 255, 0));
  ComLink::SetCommsLinkLed("yellow");
  EXPECT_EQ(fill(), QColor(255, 255, 0));
  ComLink::SetCommsLinkLed("Red");
  EXPECT_EQ(fill(), QColor(255, 0, 0));
  // A name outside the three raises no error; asked for right after "Red", it leaves the lamp red.
  ComLink::SetCommsLinkLed("Blue");
  EXPECT_EQ(fill(), QColor(255, 0, 0));
}

}  // namespace
