#include <gtest/gtest.h>

#include <climits>

#include "bridge/BusyList.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"

namespace {

TEST(BridgeBusyList, RemovesOnlyAWholeEntry) {
  const struct {
    const char* why;
    std::string list, id, want;
  } kCases[] = {
      {"an id that ends another stays whole", " 17 1", "1", " 17"},
      {"an id that starts another", " 1 17", "17", " 1"},
      {"the first of two equal ids goes", " 4 4", "4", " 4"},
      {"an id not listed leaves the list", " 4 17", "7", " 4 17"},
      {"the last entry leaves an empty list", " 4", "4", ""},
      {"an empty id is an entry of its own", " 4  17", "", " 4 17"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(BusyList::WithoutEntry(c.list, c.id), c.want);
  }
}

TEST(BridgeBusyList, JobIdCannotAddLinesToAPollAnswer) {
  BusyList::Add("4\r\n_success x\n");
  EXPECT_EQ(App::sBusy, " 4_success x");
  BusyList::Remove("4\r\n_success x\n");
  EXPECT_EQ(App::sBusy, "");
}

TEST(BridgeMotorDelayThread, DelayIsClampedToWhatASleepCanTake) {
  EXPECT_EQ(MotorDelayThread::DelayMilliseconds(-3), 0);
  EXPECT_EQ(MotorDelayThread::DelayMilliseconds(0), 0);
  EXPECT_EQ(MotorDelayThread::DelayMilliseconds(2), 2000);
  EXPECT_EQ(MotorDelayThread::DelayMilliseconds(2147483), 2147483000);
  EXPECT_EQ(MotorDelayThread::DelayMilliseconds(2147484), INT_MAX);
  EXPECT_EQ(MotorDelayThread::DelayMilliseconds(INT_MAX), INT_MAX);
}

}  // namespace
