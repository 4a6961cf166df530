// The PicoBoard's serial link: polling, frames, silence and recovery.
#include <QPushButton>
#include <gtest/gtest.h>

#include "boards/usb/PicoBoard.h"
#include "sim/program_rig.h"
#include "bridge/ComLink.h"
#include "core/AutoSizePushButton.h"
#include "sim/picoboard_sim.h"
#include "platform/timer.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace {

using namespace std::chrono_literals;

// Each test gets its own rig and simulated board. SetUp opens the program but leaves connecting to
// the test, so a test can change how the board answers before the first request goes out. The
// board is declared after the rig and so is destroyed before it.
class PicoBoardLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // working simulator.
    ASSERT_TRUE(board.ok());
    // The readings of the board's own example frame.
    board.readings = {4, 512, 1023, 1023, 1023, 0, 100, 200, 1023};
    rig.Open();
  }
  void Connect() { rig.Connect("PicoBoard", board.slavePath()); }
  // Connect returns before a frame has been handled, so the flag has to be waited for while events
  // are pumped. Gives false when two seconds pass without a link.
  bool Linked() {
    return sim::pumpUntil([] { return ComLink::flgComPortLinkEstablished; }, 2s);
  }

  sim::ProgramRig rig;
  sim::PicoBoardSim board;
};

TEST_F(PicoBoardLink, FirstGoodFrameEstablishesTheLink) {
  Connect();
  EXPECT_EQ(rig.StatusText(), "Attempting to communicate with PicoBoard");
  EXPECT_EQ(rig.Lamp(), "Yellow");
  ASSERT_TRUE(Linked());
  EXPECT_EQ(rig.StatusText(), "Link established with PicoBoard");
  EXPECT_EQ(rig.Lamp(), "Green");
  // A reading is scaled to percent of 1023: 512 * 100 / 1023 is about 50. The leading space
  // belongs to the stored value, so that the poll answer can put it straight after the name.
  EXPECT_EQ(PicoBoard::sValueResistanceA, " 50");
  EXPECT_EQ(PicoBoard::sValueLight, " 69");
  EXPECT_EQ(PicoBoard::sValueSound, " 42");
  EXPECT_EQ(PicoBoard::sBooleanValueResistanceD, " true");
  EXPECT_NE(rig.LiveText().find("Resistance-A\t512\t 50"), std::string::npos);
  // The PicoBoard has nothing to test.
  EXPECT_FALSE(winMain::instance().btnTest->isEnabled());

  board.readings.slider = 0;
  EXPECT_TRUE(sim::pumpUntil([] { return PicoBoard::sValueSlider == " 0"; }, 1s));
}

TEST_F(PicoBoardLink, FrameArrivingInPiecesIsCollected) {
  // The pieces add up to 18 bytes, one whole frame, and none is a frame by itself. The link can
  // come up only if the program joins them.
  board.pieces = {5, 7, 6};
  Connect();
  ASSERT_TRUE(Linked());
  EXPECT_EQ(PicoBoard::sValueSlider, " 100");
}

TEST_F(PicoBoardLink, BadFramesChangeNothingButKeepThePollGoing) {
  for (auto answer : {sim::PicoBoardSim::Answer::CorruptFrame, sim::PicoBoardSim::Answer::ShortFrame}) {
    board.answer = answer;
    Connect();
    // Longer than the two-second reply budget, so a watchdog that bad frames did not restart would
    // have reported silence by now.
    sim::pumpFor(2500ms);
    EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
    // Still empty, so neither kind of bad frame was decoded into the value.
    EXPECT_EQ(PicoBoard::sValueSlider, "");
    // Every 18 bytes, good or not, restart the watchdog: no silence is reported.
    EXPECT_GT(board.requests(), 10);
    EXPECT_EQ(rig.StatusText(), "Attempting to communicate with PicoBoard");
    // Ends this attempt, so that the next kind of answer is met by a fresh connection.
    rig.Disconnect();
  }
}

TEST_F(PicoBoardLink, SilenceIsReportedAfterNineRequestsAndConnectRecovers) {
  board.setMode(sim::PtyDevice::Mode::Silent);
  Connect();
  ASSERT_TRUE(sim::pumpUntil([&] { return rig.StatusText() == "The PicoBoard is not communicating"; }, 4s));
  // Each request is the single byte 1, so the length of what the board received is the number of
  // requests.
  EXPECT_EQ(board.received(), std::string(9, '\x01'));
  EXPECT_EQ(rig.Lamp(), "Yellow");
  EXPECT_TRUE(rig.ConnectShown());
  // The program has closed the port by itself, which is why Connect is offered again without a
  // Disconnect first.
  EXPECT_FALSE(ComLink::flgComPortOpen);
  sim::pumpFor(500ms);
  EXPECT_EQ(board.received().size(), 9u);  // no more requests

  board.setMode(sim::PtyDevice::Mode::Answer);
  Connect();
  ASSERT_TRUE(Linked());
  EXPECT_EQ(rig.StatusText(), "Link established with PicoBoard");
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST_F(PicoBoardLink, ValuesSurviveALostLink) {
  Connect();
  ASSERT_TRUE(Linked());
  board.setMode(sim::PtyDevice::Mode::Silent);
  ASSERT_TRUE(sim::pumpUntil([] { return !ComLink::flgComPortLinkEstablished; }, 4s));
  EXPECT_EQ(PicoBoard::sValueResistanceA, " 50");
  std::string reply;
  PicoBoard::HandleScratch(reply, {"", "poll"});
  EXPECT_NE(reply.find("resistance-A 50\r\n"), std::string::npos);
  // The old values are still sent after the link is lost; the _problem line is what tells the
  // editor that they are no longer fresh.
  EXPECT_NE(reply.find("_problem "), std::string::npos);
}

TEST_F(PicoBoardLink, HangUpIsReportedOnceAndLeavesThePortClosed) {
  Connect();
  ASSERT_TRUE(Linked());
  board.hangUp();
  // The port's own event tells, well before the two-second reply budget would.
  ASSERT_TRUE(sim::pumpUntil([&] { return rig.StatusText() == "The PicoBoard is not communicating"; }, 1s));
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  // The timer must stop along with the port, or its ticks would go on polling a closed port.
  EXPECT_EQ(winMain::instance().PollTimer->Mode(), platform::Timer::kModeOff);
  EXPECT_EQ(rig.Lamp(), "Yellow");
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(rig.ConnectShown());
}

TEST_F(PicoBoardLink, StartWhileOpenDoesNothing) {
  Connect();
  ASSERT_TRUE(Linked());
  // The checks follow without pumping events: a restart would show at once as "Attempting to
  // communicate with PicoBoard".
  PicoBoard::ComPort_Start();
  EXPECT_TRUE(ComLink::flgComPortLinkEstablished);
  EXPECT_EQ(rig.StatusText(), "Link established with PicoBoard");
}

TEST_F(PicoBoardLink, DisconnectClosesThePortAndEmptiesThePanel) {
  Connect();
  ASSERT_TRUE(Linked());
  rig.Disconnect();
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  EXPECT_EQ(rig.StatusText(), "Communication with PicoBoard was disconnected");
  EXPECT_EQ(rig.LiveText(), "");
  EXPECT_TRUE(rig.ConnectShown());
  // The count is taken after the disconnect, so a single request sent during the pause makes the
  // comparison fail.
  const size_t sent = board.received().size();
  sim::pumpFor(500ms);
  EXPECT_EQ(board.received().size(), sent);
}

TEST_F(PicoBoardLink, PortThatDoesNotOpenIsReported) {
  rig.Connect("PicoBoard", "/nonexistent/ttyPico");
  // Must be fatal, because the next line reads the first recorded dialog.
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.shown[0].message, "Cannot open port /nonexistent/ttyPico (38400,N,8,1)");
  EXPECT_EQ(rig.StatusText(), "Unable to open port to PicoBoard");
  EXPECT_FALSE(ComLink::flgComPortOpen);
}

}  // namespace
