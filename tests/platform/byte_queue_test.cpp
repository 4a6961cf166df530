#include "platform/byte_queue.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlatformByteQueue, TakesFromTheFrontInOrderAndEmptiesWhole) {
  platform::ByteQueue q;
  q.Append("abc");
  q.Append("def");
  q.Consume(2);
  EXPECT_EQ(q.Pending(), "cdef");
  q.Consume(100);  // more than it holds
  EXPECT_TRUE(q.Empty());
  EXPECT_EQ(q.Held(), 0u);
  q.Append("g");
  EXPECT_EQ(q.Pending(), "g");
}

// A line that drains slowly while more is written never quite empties: what
// was sent must not pile up in front of what waits.
TEST(PlatformByteQueue, AQueueThatNeverEmptiesKeepsLittleMoreThanWhatWaits) {
  platform::ByteQueue q;
  std::string expected;
  size_t next = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string piece(1000, '\0');
    for (char& c : piece) c = char('a' + next++ % 26);
    q.Append(piece);
    expected += piece;
    q.Consume(900);
    expected.erase(0, 900);
    ASSERT_EQ(q.Pending(), expected) << "round " << round;
  }
  EXPECT_LE(q.Held(), 2 * (expected.size() + platform::ByteQueue::kCompactAfter));
}
