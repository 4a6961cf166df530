// The AD structures by which the SBrick and the WeDo 2.0 hub are told apart
// from other devices in a scan.
#include <gtest/gtest.h>

#include "boards/ble_hubs/sbrick_frames.h"
#include "boards/ble_hubs/wedo2_frames.h"
#include "sim/hex.h"

namespace {

// The two marks differ in strictness. An SBrick needs type 0xFF and data that begins with 98 01,
// whatever follows. The hub needs type 0x16 and exactly its eight bytes, so a changed, missing or
// extra byte rules it out.
TEST(BleBoardScanMarks, EachBoardKnowsItsDevice) {
  const struct {
    const char* why;
    bool (*marks)(const ble::AdStructure&);
    uint8_t type;
    // A std::string keeps the zero bytes, so the length counts too: seven or nine bytes are not
    // the hub's record.
    std::string data;
    bool want;
  } kCases[] = {
      {"SBrick: company id and more", SBrick::IsSBrickAdvertisement, 0xFF, hex("98 01 06 00 00"), true},
      {"SBrick: company id alone", SBrick::IsSBrickAdvertisement, 0xFF, hex("98 01"), true},
      {"SBrick: another company", SBrick::IsSBrickAdvertisement, 0xFF, hex("01 98 06"), false},
      {"SBrick: cut short", SBrick::IsSBrickAdvertisement, 0xFF, hex("98"), false},
      {"SBrick: same bytes as service data", SBrick::IsSBrickAdvertisement, 0x16, hex("98 01"), false},
      {"hub: its record", WeDo2::IsHubAdvertisement, 0x16, hex("23 15 00 00 00 00 00 00"), true},
      {"hub: one byte more", WeDo2::IsHubAdvertisement, 0x16, hex("23 15 00 00 00 00 00 00 00"), false},
      {"hub: one byte less", WeDo2::IsHubAdvertisement, 0x16, hex("23 15 00 00 00 00 00"), false},
      {"hub: another state", WeDo2::IsHubAdvertisement, 0x16, hex("23 15 00 00 00 00 00 01"), false},
      {"hub: as manufacturer data", WeDo2::IsHubAdvertisement, 0xFF, hex("23 15 00 00 00 00 00 00"), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The type is part of the match: the right bytes under the other type must be refused.
    EXPECT_EQ(c.marks({c.type, c.data}), c.want);
  }
}

}  // namespace
