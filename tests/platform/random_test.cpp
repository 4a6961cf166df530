/*
 * Checks inclusive bounds by 2000 draws: six distinct values within 1..6 mean each was hit. Equal
 * and reversed bounds work too.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(PlatformRandom, InRangeStaysWithinBothEndsAndReachesThem) {
  platform::Random r;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.InRange(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(r.InRange(5, 5), 5);
  int swapped = r.InRange(10, 8);
  EXPECT_TRUE(swapped >= 8 && swapped <= 10);
}
