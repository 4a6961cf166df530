/*
 * Checks how an on flag, a power and a direction become one drive byte, first on chosen edge
 * cases, then for each power from 1 to 100, and where two such bytes stand in the eight-byte
 * report.
 */
#include "boards/usb/wedo_output_report.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

TEST(WeDoOutputReport, DriveBytes) {
  const struct {
    const char* why;
    bool on;
    int32_t power, dir;
    uint8_t want;
  } kCases[] = {
      {"off sends nothing", false, 100, 0, 0x00},
      {"full power forward", true, 100, 1, 0x7F},
      {"full power reverse", true, 100, -1, 0x81},
      {"half power forward", true, 50, 0, 0x48},
      {"half power reverse", true, 50, -1, 0xB8},
      {"lowest power", true, 1, 0, 0x12},
      {"lowest power reverse", true, 1, -1, 0xEE},
      {"power 0 drives nothing", true, 0, 0, 0x00},
      {"negative power drives nothing", true, -20, -1, 0x00},
      {"power above 100 runs at full power, not backwards", true, 150, 0, 0x7F},
      {"power above 100 in reverse", true, 150, -1, 0x81},
      {"huge power stays forward", true, 2147483647, 0, 0x7F},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(WeDo::DriveByte(c.on, c.power, c.dir), c.want);
  }
}

TEST(WeDoOutputReport, EveryPowerMatchesTheIntegerFormula) {
  for (int32_t p = 1; p <= 100; ++p) {
    SCOPED_TRACE(p);
    // Integer division drops the fraction: p = 15 gives 165 / 10 = 16, and 17 more is 33. Reverse
    // is the two's complement of that byte, 256 - 33 = 223.
    const int forward = p * 11 / 10 + 17;
    EXPECT_EQ(WeDo::DriveByte(true, p, 0), forward);
    EXPECT_EQ(WeDo::DriveByte(true, p, -1), 256 - forward);
  }
}

// The drive bytes follow 0x40 in argument order, and zeros fill the remaining five bytes.
TEST(WeDoOutputReport, ReportCarriesHeaderAndBothDriveBytes) {
  EXPECT_EQ(toHex(WeDo::OutputReport(0, 0)), "40 00 00 00 00 00 00 00");
  EXPECT_EQ(toHex(WeDo::OutputReport(0x7F, 0xB8)), "40 7f b8 00 00 00 00 00");
}

}  // namespace
