/*
 * Checks the path from a raw sensor frame to the text shown for it: DecodeFrame turns eighteen
 * bytes into nine channel values or rejects them, the scaling functions turn one value into text,
 * and PanelText lays out a whole frame as a table. One good frame is the base, and the bad ones
 * are made from it by small changes.
 */
#include "boards/usb/picoboard_frame.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using namespace PicoBoard;

// Firmware 4; resistances D, C, B 1023; button 0; resistance A 512;
// light 100; sound 200; slider 1023.
const std::string kGoodFrame = hex("f8 04 87 7f 8f 7f 97 7f 98 00 a4 00 a8 64 b1 48 bf 7f");

// Works on its own copy, so the shared good frame stays as it is. The position counts from 0 and
// must lie inside the string.
std::string withByte(std::string s, size_t at, uint8_t b) {
  s[at] = static_cast<char>(b);
  return s;
}

TEST(PicoBoardFrame, GoodFrameGivesEveryChannel) {
  // A pair's high byte has bit 7 set, then four bits of channel and the top three bits of the
  // value; the low byte adds seven more. A4 00 is channel 4 with 4 * 128 = 512, and B1 48 is
  // channel 6 with 128 + 72 = 200.
  auto f = DecodeFrame(kGoodFrame);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->value[kFirmware], 4);
  EXPECT_EQ(f->value[kResistanceD], 1023);
  EXPECT_EQ(f->value[kResistanceC], 1023);
  EXPECT_EQ(f->value[kResistanceB], 1023);
  EXPECT_EQ(f->value[kButton], 0);
  EXPECT_EQ(f->value[kResistanceA], 512);
  EXPECT_EQ(f->value[kLight], 100);
  EXPECT_EQ(f->value[kSound], 200);
  EXPECT_EQ(f->value[kSlider], 1023);

  EXPECT_EQ(sScaleAnalogue(f->value[kResistanceA]), " 50");
  EXPECT_EQ(sScaleLight(f->value[kLight]), " 69");
  EXPECT_EQ(sScaleSound(f->value[kSound]), " 42");
  EXPECT_EQ(sScaleAnalogue(f->value[kSlider]), " 100");
}

TEST(PicoBoardFrame, BadFramesAreRejected) {
  // Most rows keep the length at eighteen, so it is the marker bits or the channel order that must
  // give them away. Index 11 is the low byte of the pair starting at 10; index 4 turns 97 into 17,
  // which clears bit 7.
  const struct {
    const char* why;
    std::string bytes;
  } kCases[] = {
      {"low byte of the sixth pair has bit 7", withByte(kGoodFrame, 11, 0x80)},
      {"high byte without bit 7", withByte(kGoodFrame, 4, 0x17)},
      {"firmware pair missing: starts at channel 0", kGoodFrame.substr(2) + hex("87 7f")},
      {"two channels swapped",
       kGoodFrame.substr(0, 2) + kGoodFrame.substr(4, 2) + kGoodFrame.substr(2, 2) + kGoodFrame.substr(6)},
      {"all zero", std::string(18, '\0')},
      {"one byte short", kGoodFrame.substr(0, 17)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(DecodeFrame(c.bytes));
  }
}

TEST(PicoBoardFrame, OnlyTheFirstEighteenBytesCount) {
  // The extra pair would be invalid if read, since its low byte has bit 7 set.
  auto f = DecodeFrame(kGoodFrame + hex("ff ff"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->value[kSlider], 1023);
}

// The rows lie on both sides of each point where a scale changes its slope or stops. Results are
// cut, not rounded: 511 of 1023 is 49.95 percent and gives 49. The leading space is part of the
// text.
TEST(PicoBoardFrame, Scalings) {
  const struct {
    const char* what;
    std::string (*scale)(int32_t);
    int32_t raw;
    const char* want;
  } kCases[] = {
      {"light in the dark end", sScaleLight, 0, " 100"},
      {"light below the knee", sScaleLight, 24, " 76"},
      {"light at the knee", sScaleLight, 25, " 75"},
      {"light full", sScaleLight, 1023, " 0"},
      {"sound quiet", sScaleSound, 0, " 0"},
      {"sound at the floor", sScaleSound, 18, " 0"},
      {"sound below the knee", sScaleSound, 67, " 24"},
      {"sound at the knee", sScaleSound, 68, " 25"},
      {"sound nearly full", sScaleSound, 644, " 99"},
      {"sound full", sScaleSound, 645, " 100"},
      {"sound stays at 100", sScaleSound, 1023, " 100"},
      {"analogue just under half", sScaleAnalogue, 511, " 49"},
      {"analogue half", sScaleAnalogue, 512, " 50"},
      {"analogue full", sScaleAnalogue, 1023, " 100"},
      {"analogue open", sBooleanAnalogue, 9, " false"},
      {"analogue connected", sBooleanAnalogue, 10, " true"},
      {"button 0", sScaleButton, 0, " 0"},
      {"button other", sScaleButton, 1023, " 1"},
      {"button flag 0", sBooleanButton, 0, " false"},
      {"button flag other", sBooleanButton, 5, " true"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.scale(c.raw), c.want);
  }
}

// The table has its own order: the button comes first and the resistances run from A to D, while
// the frame carries D first. The last line has no line end.
TEST(PicoBoardFrame, PanelTable) {
  auto f = DecodeFrame(kGoodFrame);
  ASSERT_TRUE(f);
  EXPECT_EQ(PanelText(*f),
            "Sensor\t\tRaw\tScaled\r\n"
            "\r\n"
            "Button\t\t0\t 0\r\n"
            "Light\t\t100\t 69\r\n"
            "Sound\t\t200\t 42\r\n"
            "Slider\t\t1023\t 100\r\n"
            "Resistance-A\t512\t 50\r\n"
            "Resistance-B\t1023\t 100\r\n"
            "Resistance-C\t1023\t 100\r\n"
            "Resistance-D\t1023\t 100\r\n"
            "\r\n"
            "Firmware Version\t4");
}

}  // namespace
