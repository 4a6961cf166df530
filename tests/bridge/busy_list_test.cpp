/*
 * Checks the list of busy job ids, which App::sBusy holds as one text with a blank before each id,
 * and the conversion of a delay text in seconds to milliseconds.
 */
#include <gtest/gtest.h>

#include "bridge/BusyList.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"

namespace {

// Ids are compared whole, so removing "1" from " 17 1" must not cut into " 17". In " 4  17" the
// empty id is the first of the two blanks.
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
  // Remove gets the raw id, CR and LF included, and must still find the entry that Add stored
  // without them.
  BusyList::Remove("4\r\n_success x\n");
  EXPECT_EQ(App::sBusy, "");
}

// Results stay within 0 and 86400000 ms; a text that is no number counts as 0.
TEST(BridgeMotorDelayThread, SecondsKeepTheirFractionAndStayWithinADay) {
  const struct {
    const char* seconds;
    long long ms;
  } kCases[] = {
      {"0.5", 500},
      {"1.5", 1500},
      {"2.25", 2250},
      {"3", 3000},
      {"0", 0},
      {"-2", 0},
      {"", 0},
      {"many", 0},
      {"86400", 86400000},
      {"86400.5", 86400000},
      {"1000000", 86400000},
      {"1e300", 86400000},
  };
  for (const auto& c : kCases) EXPECT_EQ(MotorDelayThread::DelayOf(c.seconds).count(), c.ms) << c.seconds;
}

}  // namespace
