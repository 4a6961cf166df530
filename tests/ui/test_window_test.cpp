// The device test window: captions by board, and the board's own rows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "core/App.h"
#include "bridge/BoardModules.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"
#include "ui/winTest.h"

namespace {

// Each pass sets App::useBoard before asking for the window, and Close must destroy that window so
// the next pass gets fresh captions. The unknown board Nobody gets the same two captions as
// PicoBoard.
TEST(UiTestWindow, CaptionsFollowTheBoardInAnyCase) {
  sim::ProgramRig rig;
  rig.Open();
  const struct {
    const char* board;
    const char* first;
    const char* fourth;
  } kBoards[] = {
      {"PicoBoard", "Motor 1 on", "Motor 2 Off"}, {"WeDo", "Motor 1 on", "Motor 2 Off"},
      {"bb8", "Tail Light On", "Test Colours"},   {"ev3", "Motor A Forward 360", "Play Tone"},
      {"WeDo 2.0", "LED red", "All Motors Off"},  {"SBrick", "LED Flashing", "All Motors Off"},
      {"Nobody", "Motor 1 on", "Motor 2 Off"},
  };
  for (const auto& b : kBoards) {
    SCOPED_TRACE(b.board);
    App::useBoard = b.board;
    winTest& t = winTest::instance();
    EXPECT_EQ(t.btn1->text().toStdString(), b.first);
    EXPECT_EQ(t.btn4->text().toStdString(), b.fourth);
    EXPECT_EQ(t.pos(), winMain::instance().pos());
    t.btnClose->click();
    EXPECT_FALSE(winTest::exists());
  }
}

TEST(UiTestWindow, ButtonsAndClosingRunTheBoardsRow) {
  std::vector<std::string> calls;
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  BoardModule recording;
  recording.TestButton = [&](int b) { calls.push_back("press " + std::to_string(b)); };
  recording.TestClose = [&] { calls.push_back("close"); };
  // Installed as NXT but selected as nxt below, so the calls arrive only if the lookup ignores
  // case.
  BoardModules::Install("NXT", recording);
  App::useBoard = "nxt";
  // Qt ignores click() on a disabled button, so the test enables it by hand.
  w.btnTest->setEnabled(true);
  // The timer has to be set before btnTest is clicked: that click returns only once the test
  // window is closed, so the presses must come from the event loop running inside it.
  QTimer::singleShot(20, [] {
    winTest& t = winTest::instance();
    t.btn1->click();
    t.btn3->click();
    t.close();  // the close box, like Close
  });
  w.btnTest->click();  // modal until closed
  EXPECT_EQ(calls, (std::vector<std::string>{"press 1", "press 3", "close"}));

  // A board without test buttons: they do nothing.
  App::useBoard = "PicoBoard";
  winTest::instance().btn2->click();
  winTest::instance().btnClose->click();
  // The count stays at three, so neither the press nor the close reached the row recorded for NXT.
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
