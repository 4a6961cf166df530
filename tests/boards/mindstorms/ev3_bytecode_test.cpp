// The byte-code builder against bytes written by hand from the encoding
// tables: short and long constants, variables, handles, strings, the
// fall-back to narrower forms, range problems and jump labels.
#include <gtest/gtest.h>

#include <functional>

#include "boards/mindstorms/ev3_bytecode.h"
#include "sim/hex.h"

namespace EV3 {
namespace {

// A builder whose bytes, without any header, are the encoder's output.
class Bare : public Ev3Bytecode {
 public:
  // The buffer may be longer than what was written; last is the index of the final byte, so the
  // count is last + 1 and an empty builder has -1.
  std::string Bytes() const { return std::string(msg.begin(), msg.begin() + (last + 1)); }
  int32_t Last() const { return last; }
};

struct Case {
  const char* why;
  std::function<void(Bare&)> write;
  const char* bytes;
  // Null means that no problem may be recorded.
  const char* problem = nullptr;  // the encoder named in the range message, with its value
};

// Bytes are compared even when a problem is expected, because an encoder still writes its cut-down
// value after recording one.
void Check(const Case& c, bool automake) {
  SCOPED_TRACE(c.why);
  Bare b;
  // Must be set before the write, as the encoders consult it while they run.
  b.AUTOMAKE_SMALLER = automake;
  c.write(b);
  EXPECT_EQ(toHex(b.Bytes()), toHex(hex(c.bytes)));
  if (c.problem == nullptr) {
    EXPECT_FALSE(b.Problem().has_value());
    return;
  }
  ASSERT_TRUE(b.Problem().has_value());
  // The text keeps its placeholders; the encoder's name and the value travel separately in args
  // and are joined below to match a form like LC1(200).
  EXPECT_EQ(b.Problem()->text, "Invalid Ev3Command.%1(%2)");
  ASSERT_EQ(b.Problem()->args.size(), 2u);
  EXPECT_EQ(b.Problem()->args[0] + "(" + b.Problem()->args[1] + ")", c.problem);
}

// Constants step down while the value fits: LC0 takes -31 to 31, LC1 -127 to 127 and LC2 -32767 to
// 32767. So -32768 needs a double word although it would fit in 16 bits. A short constant keeps
// the low six bits, which makes -20 0x2c. Encoders never step up: LC1(200) records a problem and
// still writes 81 c8.
TEST(Ev3Bytecode, EncodersFallBackToTheNarrowestForm) {
  const Case kCases[] = {
      {"LC4 of 5 cascades to LC0", [](Bare& b) { b.LC4(5); }, "05"},
      {"negative short constant sets bit 0x20", [](Bare& b) { b.LC2(-20); }, "2c"},
      {"LC1 -31 is still short", [](Bare& b) { b.LC1(-31); }, "21"},
      {"LC1 -32 needs its byte", [](Bare& b) { b.LC1(-32); }, "81 e0"},
      {"LC2 127 falls to LC1", [](Bare& b) { b.LC2(127); }, "81 7f"},
      {"LC2 128 keeps two bytes", [](Bare& b) { b.LC2(128); }, "82 80 00"},
      {"LC4 32767 falls to LC2", [](Bare& b) { b.LC4(32767); }, "82 ff 7f"},
      {"LC4 32768 keeps four bytes", [](Bare& b) { b.LC4(32768); }, "83 00 80 00 00"},
      {"GV2 3 is a short global", [](Bare& b) { b.GV2(3); }, "63"},
      {"LV4 40 falls to LV1", [](Bare& b) { b.LV4(40); }, "c1 28"},
      {"GV4 300 falls to GV2", [](Bare& b) { b.GV4(300); }, "e2 2c 01"},
      {"word, two's complement", [](Bare& b) { b.LC2(-1000); }, "82 18 fc"},
      {"double word, two's complement", [](Bare& b) { b.LC4(-100000); }, "83 60 79 fe ff"},
      {"LC4 -32768 is a double word without a message", [](Bare& b) { b.LC4(-32768); }, "83 00 80 ff ff"},
      {"LC0 31", [](Bare& b) { b.LC0(31); }, "1f"},
      {"LC0 -31", [](Bare& b) { b.LC0(-31); }, "21"},
      {"LV0 -1 passes masked", [](Bare& b) { b.LV0(-1); }, "5f"},
      {"handle masks to four bits", [](Bare& b) { b.HND(17); }, "11"},
      {"ATLV1 never shortens", [](Bare& b) { b.ATLV1(5); }, "d1 05"},
      {"string constant", [](Bare& b) { b.LCS("ab"); }, "84 61 62 00"},
      {"empty string constant", [](Bare& b) { b.LCS(""); }, "84 00"},
      {"plain string", [](Bare& b) { b.Add_String("ab"); }, "61 62 00"},
      {"raw word", [](Bare& b) { b.WORDToBytes(-1); }, "ff ff"},
      {"raw double word", [](Bare& b) { b.LONGToBytes(0x01020304); }, "04 03 02 01"},
      {"opcode is a raw byte", [](Bare& b) { b.AddOpCode(0x1A4); }, "a4"},
      {"LC0 -32 is out of range", [](Bare& b) { b.LC0(-32); }, "20", "LC0(-32)"},
      {"LC1 -128 is out of range", [](Bare& b) { b.LC1(-128); }, "81 80", "LC1(-128)"},
      {"LC2 -32768 is out of range", [](Bare& b) { b.LC2(-32768); }, "82 00 80", "LC2(-32768)"},
      {"LC2 40000 is cut to a word", [](Bare& b) { b.LC2(40000); }, "82 40 9c", "LC2(40000)"},
      {"GV0 40 is out of range", [](Bare& b) { b.GV0(40); }, "68", "GV0(40)"},
      {"ATLV1 200 is out of range", [](Bare& b) { b.ATLV1(200); }, "d1 c8", "ATLV1(200)"},
      {"the first problem is the one kept",
       [](Bare& b) {
         b.LC1(200);
         // Also out of range, and its bytes are still written (-40000 cut to a word is 0x63c0),
         // but the message stays with LC1.
         b.LC2(-40000);
       },
       "81 c8 82 c0 63", "LC1(200)"},
      {"a string byte outside ASCII is refused", [](Bare& b) { b.LCS("a\xE9"); }, "84 61 e9 00", "LCS(233)"},
  };
  for (const Case& c : kCases) Check(c, true);
}

// With the switch off, a 5 given to LC4 takes all five bytes, tag included.
TEST(Ev3Bytecode, WithoutFallBackEveryEncoderWritesItsOwnForm) {
  const Case kCases[] = {
      {"LC4 of 5", [](Bare& b) { b.LC4(5); }, "83 05 00 00 00"}, {"LC1 of 5", [](Bare& b) { b.LC1(5); }, "81 05"},
      {"GV4 of 3", [](Bare& b) { b.GV4(3); }, "e3 03 00 00 00"}, {"LV2 of 3", [](Bare& b) { b.LV2(3); }, "c2 03 00"},
      {"ATLV1 of 5", [](Bare& b) { b.ATLV1(5); }, "d1 05"},
  };
  for (const Case& c : kCases) Check(c, false);
}

TEST(Ev3Bytecode, GrowsPastItsFirstBufferKeepingEveryByte) {
  Bare b;
  std::string want;
  // The values 0 to 159 all differ, so a byte lost or moved while the buffer grows shows up.
  for (int i = 0; i < 160; ++i) {
    b.Add_Byte(i);
    want += static_cast<char>(i);
  }
  EXPECT_EQ(b.Bytes(), want);
}

TEST(Ev3Bytecode, ForwardJumpIsPatchedWhenItsLabelIsPlaced) {
  Bare b;
  for (int i = 0; i <= 30; ++i) b.Add_Byte(0xEE);  // last = 30
  int32_t label = 0;
  // The distance is not known yet, so the jump reserves a two-byte constant of 0 and the label
  // variable remembers where last stood before it.
  b.GotoLabel(label);
  EXPECT_EQ(label, 30);
  EXPECT_EQ(toHex(b.Bytes().substr(31)), "82 00 00");
  for (int i = 0; i < 17; ++i) b.Add_Byte(0xEE);  // last = 50
  // Fills in the reserved constant without adding bytes. The offset counts from the jump's own
  // last byte, 33, to last at 50: 17, or 0x11.
  b.Label(label);
  EXPECT_EQ(b.Last(), 50);
  EXPECT_EQ(label, 30);
  EXPECT_EQ(toHex(b.Bytes().substr(31, 3)), "82 11 00");
}

// The offset runs from the end of the jump's constant back to the label, so a longer constant also
// makes the distance longer. From 21, one byte ends at 22 and gives 10 - 22 = -12. From 136, two
// bytes would end at 138 and give -128, which LC1 does not take; three end at 139 and give -129.
TEST(Ev3Bytecode, BackwardJumpSizesItsOffset) {
  // A label placed at last = 10, then one jump back to it from `last`.
  const auto jumpFrom = [](int32_t last) {
    Bare b;
    while (b.Last() < 10) b.Add_Byte(0xEE);
    int32_t label = 0;
    b.Label(label);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(label, 10);
    while (b.Last() < last) b.Add_Byte(0xEE);
    b.GotoLabel(label);
    // Cuts off the filler, leaving only the bytes the jump wrote.
    return toHex(b.Bytes().substr(static_cast<size_t>(last) + 1));
  };
  EXPECT_EQ(jumpFrom(21), "34");  // LC0(-12)
  EXPECT_EQ(jumpFrom(135), "81 81");  // LC1(-127)
  EXPECT_EQ(jumpFrom(136), "82 7f ff");  // two bytes would give -128, so three: -129
  EXPECT_EQ(jumpFrom(200), "82 3f ff");  // LC2(-193)
}

TEST(Ev3Command, HeaderAndLengthField) {
  Ev3Command empty;
  empty.AddHeader(0, 0);
  // The length field does not count its own two bytes: seven bytes in all give 05 00.
  EXPECT_EQ(toHex(empty.Command()), "05 00 00 00 80 00 00");

  Ev3Command battery;
  battery.AddHeaderReply(4, 0);
  battery.AddOpCode(0x81);
  battery.LC0(1);
  battery.GV0(0);
  EXPECT_EQ(toHex(battery.Command()), "08 00 00 00 00 04 00 81 01 60");
  // Can be changed after the command was built; the next Command call carries it in bytes 2 and 3.
  battery.SetMessageCounter(0x0201);  // the brick answers with it, low byte first
  EXPECT_EQ(toHex(battery.Command()), "08 00 01 02 00 04 00 81 01 60");

  Ev3Command tone;
  tone.AddHeader(0, 0);
  tone.AddOpCode(0x94);
  tone.LC0(1);
  tone.LC1(100);
  tone.LC2(500);
  tone.LC2(250);
  EXPECT_EQ(toHex(tone.Command()), "0f 00 00 00 80 00 00 94 01 81 64 82 f4 01 82 fa 00");
  // More bytes after a first Command: a fresh copy with the new length.
  tone.AddOpCode(0x90);
  EXPECT_EQ(toHex(tone.Command().substr(0, 2)), "10 00");
  EXPECT_FALSE(tone.Problem().has_value());
}

// The first size fills the low ten bits of the word and the second sits above them, so 1024 in the
// first gives the same 0x0400 as 1 in the second. No problem is raised for the overlap.
TEST(Ev3Command, AllocationWordIsNotChecked) {
  Ev3Command a, b;
  a.AddHeaderReply(1024, 0);
  b.AddHeaderReply(0, 1);
  EXPECT_EQ(a.Command(), b.Command());
  EXPECT_EQ(toHex(a.Command().substr(5)), "00 04");
}

TEST(Ev3Command, TooShortForItsLengthIsAProblem) {
  Ev3Command c;
  // Without a header there is no room for the length. It is the Command call that records the
  // problem, so it has to come before the check.
  EXPECT_EQ(c.Command(), "");
  ASSERT_TRUE(c.Problem().has_value());
  EXPECT_EQ(c.Problem()->text, "Invalid packet at %1");
  EXPECT_EQ(c.Problem()->args, std::vector<std::string>{"Ev3Command.Set_Length"});
}

}  // namespace
}  // namespace EV3
