/*
 * Checks that addresses and UUIDs, handed over as bytes with the least significant first, turn
 * into text in the reverse order, and that address text turns back into the same bytes.
 */
#include "bluetooth/ble_text.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

TEST(BleText, MacTextIsTheAddressMostSignificantFirst) {
  EXPECT_EQ(ble::MacText(hex("ff ee dd cc bb aa")), "AA:BB:CC:DD:EE:FF");
  EXPECT_EQ(ble::MacText(hex("01 02 03 04 05 0a")), "0A:05:04:03:02:01");
}

TEST(BleText, MacBytesReadsOnlyAWholeMacText) {
  EXPECT_EQ(ble::MacBytes("AA:BB:CC:DD:EE:FF"), hex("ff ee dd cc bb aa"));
  EXPECT_EQ(ble::MacBytes("0a:05:04:03:02:01"), hex("01 02 03 04 05 0a"));
  for (const char* bad :
       {"", "AA:BB:CC:DD:EE", "AA:BB:CC:DD:EE:FF:", "AA-BB-CC-DD-EE-FF", "AA:BB:CC:DD:EE:FG", "AA:BB:CC:DD:EE:F"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ble::MacBytes(bad));
  }
}

TEST(BleText, UuidText) {
  EXPECT_EQ(ble::UuidText(hex("00 28")), "2800");
  EXPECT_EQ(ble::UuidText(hex("02 29")), "2902");
  EXPECT_EQ(ble::UuidText(hex("23 d1 bc ea 5f 78 23 15 de ef 12 12 24 15 00 00")),
            "00001524-1212-EFDE-1523-785FEABCD123");
  // Three bytes, neither a short nor a full UUID, come out as plain reversed hex without dashes;
  // empty input gives empty text.
  EXPECT_EQ(ble::UuidText(hex("01 02 03")), "030201");
  EXPECT_EQ(ble::UuidText(""), "");
}

}  // namespace
