// Replies are taken whole, in step, only with their request's counter, and
// their numbers read as the brick sends them; a NaN or an infinity is no
// reading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "boards/mindstorms/ev3_reply.h"
#include "sim/hex.h"

namespace EV3 {
namespace {

// The first two bytes give, low byte first, how many bytes follow, and the counter comes next. "07
// 00 02 01 ..." is therefore 2 + 7 = 9 bytes in all, and its counter matches, so all nine move to
// reply. With "07 00 01 01 ..." the counter is 0x0101, so the nine bytes are dropped and "07 00"
// stays.
TEST(Ev3Reply, TakesOnlyWholeRepliesWithTheRequestsCounter) {
  constexpr uint16_t kCounter = 0x0102;  // "02 01" on the wire
  const struct {
    const char* why;
    const char* rx;
    Take want;
    const char* reply;
    const char* rest;
  } kCases[] = {
      {"one byte of the length", "07", Take::NeedMore, "", "07"},
      {"half a battery reply", "07 00 02 01 02 00 00", Take::NeedMore, "", "07 00 02 01 02 00 00"},
      {"a whole reply", "07 00 02 01 02 00 00 80 3f", Take::Reply, "07 00 02 01 02 00 00 80 3f", ""},
      {"a reply and the start of the next", "04 00 02 01 02 00 09 00", Take::Reply, "04 00 02 01 02 00", "09 00"},
      {"an error reply is the request's too", "03 00 02 01 04", Take::Reply, "03 00 02 01 04", ""},
      {"a name reply of 17 bytes is not cut at 15", "0f 00 02 01 02 54 4f 55 43 48 00 00 00 00 00 00 00", Take::Reply,
       "0f 00 02 01 02 54 4f 55 43 48 00 00 00 00 00 00 00", ""},
      {"a late answer to an earlier request is dropped", "07 00 01 01 02 00 00 80 3f 07 00", Take::Other, "", "07 00"},
      {"the counter's bytes are low first", "04 00 01 02 02 00", Take::Other, "", ""},
      {"a length too short for a counter takes its bytes", "00 00 05", Take::Other, "", "05"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // rx is input and result at once: TakeReply removes what it has used and leaves the rest for a
    // later call. reply starts empty and must stay empty unless the case yields a reply.
    std::string rx = hex(c.rx), reply;
    EXPECT_EQ(TakeReply(rx, kCounter, reply), c.want);
    EXPECT_EQ(toHex(reply), toHex(hex(c.reply)));
    EXPECT_EQ(toHex(rx), toHex(hex(c.rest)));
  }
}

// The data begins at the sixth byte, after length, counter and type. Type 02 is a direct reply, 04
// is not, and two bytes are too few to hold a type.
TEST(Ev3Reply, GlobalBytesAndType) {
  const std::string reply = hex("06 00 00 00 02 5a 01 7f");
  EXPECT_TRUE(IsDirectReply(reply));
  EXPECT_EQ(toHex(*GlobalBytes(reply, 3)), "5a 01 7f");
  EXPECT_FALSE(GlobalBytes(reply, 4).has_value());  // a short reply is no value
  EXPECT_FALSE(IsDirectReply(hex("06 00 00 00 04 00 00 00")));
  EXPECT_FALSE(IsDirectReply(hex("00 00")));
}

TEST(Ev3Reply, SinglePrecisionValues) {
  // Read low byte first this is 0x3f800000, which is 1.0.
  EXPECT_EQ(SingleLE(hex("00 00 80 3f"), 0), 1.0f);
  // The offset skips the leading ff.
  EXPECT_EQ(SingleLE(hex("ff 00 00 20 41"), 1), 10.0f);
  EXPECT_EQ(SingleLE(hex("00 00 48 c2"), 0), -50.0f);
  // A NaN equals nothing, not even itself, so it needs isnan. SingleLE lets it through; ReadingOf
  // turns it into kNoReading.
  EXPECT_TRUE(std::isnan(SingleLE(hex("00 00 c0 7f"), 0)));

  EXPECT_EQ(ReadingOf(7.5f), 7.5f);
  EXPECT_EQ(ReadingOf(std::numeric_limits<float>::quiet_NaN()), kNoReading);
  EXPECT_EQ(ReadingOf(std::numeric_limits<float>::infinity()), kNoReading);
  EXPECT_EQ(ReadingOf(-std::numeric_limits<float>::infinity()), kNoReading);
}

}  // namespace
}  // namespace EV3
