// The simulator's own packet reader: the end-to-end tests trust what it
// records, so it must cut the line as the robot does.
#include "sim/sphero_sim.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using sim::SpheroCommand;
using sim::SpheroTake;
using sim::TakeSpheroCommand;

TEST(SpheroSimReader, CutsTheLineIntoPackets) {
  // "takes" holds the result expected from each call in turn, and "left" the bytes still in the
  // buffer after the last one. A stray byte is dropped singly to find the next start, while a
  // packet with a wrong checksum goes whole, so the reader stays aligned on the one behind it.
  const struct {
    const char* why;
    std::string rx;
    std::vector<SpheroTake> takes;
    std::string left;
  } kCases[] = {
      {"one roll", hex("FF FF 02 30 00 05 64 00 5A 01 09"), {SpheroTake::Packet, SpheroTake::NeedMore}, ""},
      {"half a packet waits", hex("FF FF 02 30 00 05 64"), {SpheroTake::NeedMore}, hex("FF FF 02 30 00 05 64")},
      {"header alone waits", hex("FF FF 02"), {SpheroTake::NeedMore}, hex("FF FF 02")},
      {"two packets in one write",
       hex("FF FF 02 21 04 02 FF D7 FF FF 02 21 04 02 00 D6"),
       {SpheroTake::Packet, SpheroTake::Packet, SpheroTake::NeedMore},
       ""},
      {"garbage before a packet costs a byte each",
       hex("00 12 FF FF 02 21 04 02 FF D7"),
       {SpheroTake::OutOfStep, SpheroTake::OutOfStep, SpheroTake::Packet, SpheroTake::NeedMore},
       ""},
      {"SOP2 not of the form 111111xx", hex("FF 7F 00"), {SpheroTake::OutOfStep, SpheroTake::OutOfStep}, hex("00")},
      {"bad checksum takes the whole packet",
       hex("FF FF 02 21 04 02 FF D6 FF FF 02 21 04 02 00 D6"),
       {SpheroTake::BadChecksum, SpheroTake::Packet, SpheroTake::NeedMore},
       ""},
      {"DLEN 0 cannot hold a checksum", hex("FF FF 02 21 04 00"), {SpheroTake::OutOfStep}, hex("FF 02 21 04 00")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::string rx = c.rx;
    // The calls share one buffer, and each starts where the one before stopped cutting.
    for (SpheroTake want : c.takes) {
      SpheroCommand out;
      EXPECT_EQ(TakeSpheroCommand(rx, out), want);
    }
    EXPECT_EQ(toHex(rx), toHex(c.left));
  }
}

// The length byte is 3 but the data is two bytes, as the checksum is counted and then left out.
// The checksum EA is the same as with FF FF in front, since the two start bytes are not summed.
TEST(SpheroSimReader, ReadsTheFields) {
  std::string rx = hex("FF FE 02 34 05 03 07 D0 EA");
  SpheroCommand c;
  ASSERT_EQ(TakeSpheroCommand(rx, c), SpheroTake::Packet);
  EXPECT_EQ(c.did, 2);
  EXPECT_EQ(c.cid, 0x34);
  EXPECT_EQ(c.seq, 5);
  EXPECT_EQ(toHex(c.data), "07 d0");
  EXPECT_FALSE(c.wantsAnswer());  // SOP2 FE: no response wanted
}

// After FF FF come the result code, the echoed sequence number, length 1 and the checksum:
// 00+04+01 = 05, inverted FA.
TEST(SpheroSimReader, SimpleResponse) {
  EXPECT_EQ(toHex(sim::SpheroSimpleResponse(sim::kSpheroOk, 4)), "ff ff 00 04 01 fa");
  EXPECT_EQ(toHex(sim::SpheroSimpleResponse(sim::kSpheroBadChecksum, 0)), "ff ff 02 00 01 fc");
}

}  // namespace
