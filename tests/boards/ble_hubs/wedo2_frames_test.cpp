/*
 * Checks the functions that build the WeDo 2.0 hub's frames and turn notes and colour words into
 * numbers, without any hub state or link. The expected bytes are written out in full, so a change
 * of field order or byte order shows at once. Many cases sit at the edges, where a value has to
 * stop at a limit or fall back to a default and must not wrap.
 */
#include "boards/ble_hubs/wedo2_frames.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using namespace WeDo2;

// The byte is a signed percentage: reverse 1 is -1, or 0xFF, and reverse 100 is 0x9C. Off is 0x7F,
// outside the range of -100 to 100, so it cannot be mistaken for a speed. Direction 0 counts as
// forward.
TEST(WeDo2Frames, SpeedByte) {
  const struct {
    bool on;
    int32_t speed, dir;
    uint8_t want;
  } kCases[] = {
      {false, 50, 1, 0x7F}, {false, 50, -1, 0x7F}, {true, 0, 1, 0x00},   {true, 0, -1, 0x00},
      {true, 100, 1, 0x64}, {true, 100, -1, 0x9C}, {true, 150, 1, 0x64}, {true, 150, -1, 0x9C},
      {true, -20, 1, 0x00}, {true, 1, -1, 0xFF},   {true, 40, 0, 0x28},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.speed) + " dir " + std::to_string(c.dir));
    EXPECT_EQ(getMotorsGetSpeedByte(c.on, c.speed, c.dir), c.want);
  }
}

TEST(WeDo2Frames, OutputAndInputCommands) {
  EXPECT_EQ(toHex(MotorFrame(1, 0x9C)), "01 01 01 9c");
  EXPECT_EQ(toHex(MotorFrame(2, 0x7F)), "02 01 01 7f");
  EXPECT_EQ(toHex(LightFrame(9)), "06 04 01 09");
  // The arguments follow the two leading bytes in order: port 1, type 34 as 22, mode 1, then the
  // last one low byte first.
  EXPECT_EQ(toHex(InputFormat(1, 34, 1, 1)), "01 02 01 22 01 01 00 00 00 02 01");
  EXPECT_EQ(toHex(InputFormat(2, 35, 0, 1)), "01 02 02 23 00 01 00 00 00 02 01");
  EXPECT_EQ(toHex(InputFormat(4, 0, 0, 30)), "01 02 04 00 00 1e 00 00 00 02 01");
  EXPECT_EQ(toHex(ValueRequest(3)), "00 01 03");
}

TEST(WeDo2Frames, ToneFrequencyAndDurationAreClampedToSixteenBits) {
  EXPECT_EQ(toHex(ToneFrame(440, 500)), "05 02 04 b8 01 f4 01");
  EXPECT_EQ(toHex(ToneFrame(440, 65535)), "05 02 04 b8 01 ff ff");
  // Cut to its low 16 bits, 70000 ms would play for only 4464 ms.
  EXPECT_EQ(toHex(ToneFrame(440, 70000)), "05 02 04 b8 01 ff ff");
  EXPECT_EQ(toHex(ToneFrame(440, -5)), "05 02 04 b8 01 00 00");
  // A pitch above the field's reach is its highest, never its low 16 bits.
  EXPECT_EQ(toHex(ToneFrame(65535, 1)), "05 02 04 ff ff 01 00");
  EXPECT_EQ(toHex(ToneFrame(65536, 1)), "05 02 04 ff ff 01 00");
  EXPECT_EQ(toHex(ToneFrame(66976, 1)), "05 02 04 ff ff 01 00");
  EXPECT_EQ(toHex(ToneFrame(INT32_MAX, 1)), "05 02 04 ff ff 01 00");
  EXPECT_EQ(toHex(ToneFrame(-1, 1)), "05 02 04 00 00 01 00");
}

// Fractions are dropped: G sharp in octave 2 is about 103.8 Hz and gives 103. The octave must be a
// single digit from 0 to 8, so "9", "04" and an empty one give 0, as does an unknown note.
TEST(WeDo2Frames, NoteFrequencies) {
  const struct {
    const char* note;
    const char* octave;
    int32_t hz;
  } kCases[] = {
      {"A", "4", 440},  {"C", "4", 261}, {"c", "0", 16},   {"Db", "1", 34},  {"C#", "1", 34},
      {"B", "8", 7902}, {"A", "9", 0},   {"A", "", 0},     {"A", "04", 0},   {"H", "4", 0},
      {"Bb", "3", 233}, {"", "4", 0},    {"G#", "2", 103}, {"Ab", "2", 103},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.note) + " octave " + c.octave);
    EXPECT_EQ(NoteFrequency(c.note, c.octave), c.hz);
  }
}

// Twelve notes up double the frequency: 57, 69 and 81 give 220, 440 and 880.
TEST(WeDo2Frames, MidiNotes) {
  EXPECT_EQ(MidiFrequency(69), 440);
  EXPECT_EQ(MidiFrequency(81), 880);
  EXPECT_EQ(MidiFrequency(57), 220);
  const int32_t middleC = MidiFrequency(60);
  EXPECT_TRUE(middleC == 261 || middleC == 262) << middleC;
  EXPECT_EQ(MidiFrequency(INT32_MIN), 0);
  // The power of two is far beyond an int32_t here, and converting it unchecked would be
  // undefined, so the result stops at the largest value.
  EXPECT_EQ(MidiFrequency(INT32_MAX), INT32_MAX);
}

TEST(WeDo2Frames, ColourWords) {
  // Throws when called, which proves that fixed and unknown words do not ask the random source.
  const auto never = [](int32_t, int32_t) -> int32_t { throw std::logic_error("no random colour asked"); };
  EXPECT_EQ(ColourIndex("off", never), 0);
  EXPECT_EQ(ColourIndex("Red", never), 9);
  EXPECT_EQ(ColourIndex("white", never), 10);
  EXPECT_EQ(ColourIndex("SKY BLUE", never), 4);
  EXPECT_EQ(ColourIndex("sky%20blue", never), 4);
  EXPECT_EQ(ColourIndex("mauve", never), 4);
  EXPECT_EQ(ColourIndex("", never), 4);

  int32_t low = 0, high = 0;
  // Returns 7 so that the result can be seen to come from the source, and keeps the bounds it was
  // asked for.
  EXPECT_EQ(ColourIndex("random",
                        [&](int32_t a, int32_t b) {
                          low = a;
                          high = b;
                          return 7;
                        }),
            7);
  EXPECT_EQ(low, 1);  // never off
  EXPECT_EQ(high, 10);

  EXPECT_EQ(ColourName(4), "sky blue");
  // Indexes outside 0 to 10 have no name and give an empty text.
  EXPECT_EQ(ColourName(11), "");
  EXPECT_EQ(ColourName(-1), "");
}

}  // namespace
