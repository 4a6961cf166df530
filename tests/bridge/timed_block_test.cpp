/*
 * Checks the life of a timed block: its job id appears in App::sBusy, the wait runs out, the board
 * gets a stop and the id goes away again. Run only schedules this work, so the tests pump the
 * event loop with WaitUntil until sBusy or the recording board's log shows the awaited state. Each
 * listed id has a blank before it, so two jobs with id 5 read " 5 5".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "bridge/MotorDelayThread.h"
#include "bridge/recording_board.h"
#include "core/App.h"
#include "platform/event_loop.h"
#include "platform/timer.h"

namespace {

using Log = std::vector<std::string>;

// The caller's shared pointer is a temporary that is gone after this statement, so the block lives
// on only through a reference that Run itself keeps for the scheduled body.
void StartBlock(const std::string& output, int32_t seconds, const std::string& jobId) {
  std::make_shared<MotorDelayThread>(output, seconds, jobId)->Run();
}

// Compares whole lines, so "stop-block motor" is not mistaken for "stop-block-done motor".
bool Logged(const std::string& line) {
  const Log& log = RecordingBoard::Log();
  return std::find(log.begin(), log.end(), line) != log.end();
}

class BridgeTimedBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingBoard::Install("WeDo");
    RecordingBoard::Install("EV3");
    App::useBoard = "WeDo";
  }
  // The hook is global and may capture a test's locals by reference, so it must not outlive the
  // test.
  void TearDown() override { RecordingBoard::DuringStopBlock = nullptr; }
};

TEST_F(BridgeTimedBlock, OverlappingJobsLeaveEachOthersEntries) {
  StartBlock("motor A", 1, "17");
  // Id 1 is also the first digit of 17: removing it by a bare text search could turn 17 into 7.
  // This block waits 0 seconds and so ends first, though it started second.
  StartBlock("motor B", 0, "1");
  // The editor rebuilds its running jobs from every poll: job 17 must stay
  // listed, whole, after job 1 has ended.
  ASSERT_TRUE(platform::WaitUntil([] { return Logged("WeDo.stop-block-done motor B"); }, 5000));
  EXPECT_EQ(App::sBusy, " 17");
  ASSERT_TRUE(platform::WaitUntil([] { return App::sBusy.empty(); }, 5000));
  EXPECT_EQ(RecordingBoard::Log(), (Log{"WeDo.stop-block motor B", "WeDo.stop-block-done motor B",
                                        "WeDo.stop-block motor A", "WeDo.stop-block-done motor A"}));
}

TEST_F(BridgeTimedBlock, IdIsListedFromRunUntilTheStopHasReturned) {
  StartBlock("motor", 0, "9");
  // The board's stop waits for its device, pumping the loop; a poll answered
  // meanwhile must still list the job.
  std::string listedDuringStop;
  bool released = false;
  platform::Timer release;
  release.Action = [&] {
    listedDuringStop = App::sBusy;
    released = true;
  };
  // Holds the stop open for 50 ms while the loop runs, so the timer reads sBusy between the
  // stop-block and stop-block-done lines.
  RecordingBoard::DuringStopBlock = [&](const std::string&) {
    release.setPeriod(50);
    release.setMode(platform::Timer::kModeSingle);
    platform::WaitUntil([&] { return released; }, 5000);
  };
  EXPECT_EQ(App::sBusy, "") << "Run only schedules the body";
  ASSERT_TRUE(platform::WaitUntil([] { return !App::sBusy.empty(); }, 5000));
  EXPECT_EQ(App::sBusy, " 9");
  // The test itself sits in a pumping wait, as a board handler waiting for its
  // device would, while the block ends.
  ASSERT_TRUE(platform::WaitUntil([] { return Logged("WeDo.stop-block-done motor"); }, 5000));
  EXPECT_EQ(listedDuringStop, " 9");
  EXPECT_EQ(App::sBusy, "");
}

TEST_F(BridgeTimedBlock, StopGoesToTheBoardChosenWhenTheWaitEnds) {
  StartBlock("LED", 1, "3");
  ASSERT_TRUE(platform::WaitUntil([] { return App::sBusy == " 3"; }, 5000));
  // Changed while the block waits. The lower-case name still reaches the board installed as EV3,
  // so the lookup ignores letter case and happens after the wait.
  App::useBoard = "ev3";
  ASSERT_TRUE(platform::WaitUntil([] { return App::sBusy.empty(); }, 5000));
  EXPECT_EQ(RecordingBoard::Log(), (Log{"EV3.stop-block LED", "EV3.stop-block-done LED"}));
}

TEST_F(BridgeTimedBlock, BoardWithoutStopRowStillUnlistsTheJob) {
  App::useBoard = "Tolvane Board";
  StartBlock("motor A", 1, "5");
  // A repeated id is listed a second time, not merged, and both entries must be gone at the end.
  StartBlock("motor A", 1, "5");
  ASSERT_TRUE(platform::WaitUntil([] { return App::sBusy == " 5 5"; }, 5000));
  ASSERT_TRUE(platform::WaitUntil([] { return App::sBusy.empty(); }, 5000));
  EXPECT_TRUE(RecordingBoard::Log().empty());
}

TEST_F(BridgeTimedBlock, FailingStopStillUnlistsTheJob) {
  // The stop-block line is logged before this throws, so the test can tell that the stop was
  // tried; the id must go even though the stop did not return normally.
  RecordingBoard::DuringStopBlock = [](const std::string&) { throw std::runtime_error("device gone"); };
  StartBlock("motor A", 0, "8");
  ASSERT_TRUE(platform::WaitUntil([] { return Logged("WeDo.stop-block motor A"); }, 5000));
  ASSERT_TRUE(platform::WaitUntil([] { return App::sBusy.empty(); }, 5000));
}

}  // namespace
