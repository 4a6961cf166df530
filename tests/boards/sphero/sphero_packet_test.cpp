/*
 * Checks the packet builders as plain functions, with no port or robot: values go in, and the
 * finished byte string is compared with bytes written out by hand. The expected form is FF FF,
 * three id bytes, a length, the data and a checksum. The length counts the data plus the checksum,
 * and the checksum is the inverted low byte of the sum of what follows FF FF. For back LED on,
 * 02+21+04+02+FF = 0x128, and 0x28 inverted is D7.
 */
#include "boards/sphero/sphero_packet.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using namespace SpheroPacket;

struct Case {
  const char* why;
  std::string packet;
  std::string want;
};

// Uses EXPECT so one bad row does not hide the rest, and compares as hex so a failure can be read.
void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(toHex(c.packet), toHex(c.want));
  }
}

// The fifth byte is fixed per command (04 for the back LED, 00 for a roll), not a running count,
// so equal calls give equal packets.
TEST(SpheroPacket, CommandsInRange) {
  ExpectAll({
      {"back LED on", BackLed(true), hex("FF FF 02 21 04 02 FF D7")},
      {"back LED off", BackLed(false), hex("FF FF 02 21 04 02 00 D6")},
      {"roll heading 90 speed 100", Roll(90, 100), hex("FF FF 02 30 00 05 64 00 5A 01 09")},
      {"stop", Roll(0, 0), hex("FF FF 02 30 00 05 00 00 00 01 C7")},
      {"roll heading 300 speed 50: heading high byte first", Roll(300, 50), hex("FF FF 02 30 00 05 32 01 2C 01 68")},
      {"roll heading 359, the last in range", Roll(359, 50), hex("FF FF 02 30 00 05 32 01 67 01 2D")},
      {"roll at full speed", Roll(0, 255), hex("FF FF 02 30 00 05 FF 00 00 01 C8")},
      {"RGB red", Rgb(255, 0, 0), hex("FF FF 02 20 01 05 FF 00 00 FF D9")},
      {"RGB off", Rgb(0, 0, 0), hex("FF FF 02 20 01 05 00 00 00 FF D8")},
      {"RGB in r, g, b order", Rgb(1, 2, 3), hex("FF FF 02 20 01 05 01 02 03 FF D2")},
      {"motion timeout 2000 ms", MotionTimeout(2000), hex("FF FF 02 34 05 03 07 D0 EA")},
      {"motion timeout 2500 ms", MotionTimeout(2500), hex("FF FF 02 34 05 03 09 C4 F4")},
      {"motion timeout 0 ms", MotionTimeout(0), hex("FF FF 02 34 05 03 00 00 C1")},
      {"set heading 0", SetHeadingZero(), hex("FF FF 02 01 00 03 00 00 F9")},
  });
}

// Wrapping would turn speed -1 into full speed and 256 into a stop.
TEST(SpheroPacket, ValuesOutOfRangeAreBroughtIn) {
  // Headings wrap round the circle while speeds, colours and timeouts stop at their limits: 65536
  // less 182 turns of 360 is 16, but 70000 ms becomes 65535.
  ExpectAll({
      {"speed -1 stops", Roll(0, -1), Roll(0, 0)},
      {"speed 256 is full speed", Roll(0, 256), Roll(0, 255)},
      {"heading -90 is 270", Roll(-90, 100), hex("FF FF 02 30 00 05 64 01 0E 01 54")},
      {"heading 360 is 0", Roll(360, 0), hex("FF FF 02 30 00 05 00 00 00 01 C7")},
      {"heading 65536 is 16", Roll(65536, 0), hex("FF FF 02 30 00 05 00 00 10 01 B7")},
      {"heading -720 is 0", Roll(-720, 0), Roll(0, 0)},
      {"colour above 255", Rgb(300, -5, 1000), hex("FF FF 02 20 01 05 FF 00 FF FF DA")},
      {"motion timeout 70000 ms is the longest", MotionTimeout(70000), hex("FF FF 02 34 05 03 FF FF C3")},
      {"negative motion timeout is 0", MotionTimeout(-1), MotionTimeout(0)},
  });
  // The remainder of -2147483648 by 360 is -128, and one turn added gives 232.
  EXPECT_EQ(Heading(INT32_MIN), 232);  // no overflow at the edge of the Int32 range
  EXPECT_EQ(Heading(INT32_MAX), 127);
}

// Build cuts to the low byte where Roll clamps: 256 goes out as 00 here but as FF from Roll.
// Limiting values is left to the command builders.
TEST(SpheroPacket, BuilderKeepsLowBytesAndSumsThemAll) {
  ExpectAll({
      {"data 256 goes as 00 with a right checksum", Build(2, 0x30, 0, {256, 0, 0, 1}),
       hex("FF FF 02 30 00 05 00 00 00 01 C7")},
      {"no data: DLEN 1, checksum alone", Build(2, 0x13, 0, {}), hex("FF FF 02 13 00 01 E9")},
      {"negative data value", Build(2, 0x30, 0, {0, -1, -90, 1}), hex("FF FF 02 30 00 05 00 FF A6 01 22")},
  });
}

}  // namespace
