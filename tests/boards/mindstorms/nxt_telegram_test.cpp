// The NXT's direct-command telegrams, byte for byte, and taking replies off
// the receive buffer.
#include "boards/mindstorms/nxt_telegram.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using namespace nxt;

// Each telegram begins with its length, low byte first and without the two length bytes
// themselves. Type 80 wants no reply and 00 wants one; the opcode follows. Power is a signed byte,
// so 100 backwards is 9c, -100. Texts end with a zero that counts: the 12 characters of the run
// message give size 0d and, with type, opcode, inbox and size byte, length 11, or 17.
TEST(NxtTelegram, CommandsAsTheBrickExpectsThem) {
  const struct {
    const char* why;
    std::string got;
    std::string want;
  } kCases[] = {
      {"motor A on, power 100, backwards", SetOutputState(0, true, 100, true),
       hex("0d 00 80 04 00 9c 07 01 00 20 00 00 00 00 00")},
      {"power 0 backwards is power 0", SetOutputState(0, true, 0, true),
       hex("0d 00 80 04 00 00 07 01 00 20 00 00 00 00 00")},
      {"power 150 is sent as 100", SetOutputState(2, true, 150, false),
       hex("0d 00 80 04 02 64 07 01 00 20 00 00 00 00 00")},
      {"a negative power is sent as 0", SetOutputState(1, true, -20, false),
       hex("0d 00 80 04 01 00 07 01 00 20 00 00 00 00 00")},
      {"motor B off, whatever its power", SetOutputState(1, false, 60, true),
       hex("0d 00 80 04 01 00 00 01 00 00 00 00 00 00 00")},
      {"tone 440 Hz for 1000 ms", PlayTone(440, 1000, kNoReply), hex("06 00 80 03 b8 01 e8 03")},
      {"the link check's tone", PlayTone(250, 250, kReplyWanted), hex("06 00 00 03 fa 00 fa 00")},
      {"keep-alive", KeepAlive(), hex("02 00 00 0d")},
      {"program start", StartProgram("MotorControl22.rxe"),
       hex("15 00 00 00") + "MotorControl22.rxe" + std::string(1, '\0')},
      {"sound file Hello", PlaySoundFile("Hello"), hex("0d 00 80 02 00 48 65 6c 6c 6f 2e 72 73 6f 00")},
      {"sound file without name", PlaySoundFile(""), hex("08 00 80 02 00 2e 72 73 6f 00")},
      {"run message", MessageWrite(1, "421400000001"), hex("11 00 00 09 01 0d 34 32 31 34 30 30 30 30 30 30 30 31 00")},
      {"ready query", MessageWrite(1, "30"), hex("07 00 00 09 01 03 33 30 00")},
      {"message read", MessageRead(0, 0, true), hex("05 00 00 13 00 00 01")},
      {"light sensor set-up on port 1", SetInputMode(1, 0x05, 0x80), hex("05 00 80 05 01 05 80")},
      {"input values of port 3", GetInputValues(3), hex("03 00 00 07 03")},
      {"battery level", GetBatteryLevel(), hex("02 00 00 0b")},
      {"temperature set-up", LsWrite(2, hex("98 01 00"), 0, kReplyWanted), hex("08 00 00 0f 02 03 00 98 01 00")},
      {"temperature read", LsWrite(2, hex("98 00"), 2, kNoReply), hex("07 00 80 0f 02 02 02 98 00")},
      {"register byte read", LsWrite(0, hex("02 43"), 1, kNoReply), hex("07 00 80 0f 00 02 01 02 43")},
      {"register write", LsWrite(3, hex("02 41 07"), 0, kNoReply), hex("08 00 80 0f 03 03 00 02 41 07")},
      {"bus status", LsGetStatus(1), hex("03 00 00 0e 01")},
      {"bus read", LsRead(1), hex("03 00 00 10 01")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Compared as hex, so a failure shows readable bytes even where a telegram holds zeros.
    EXPECT_EQ(toHex(c.got), toHex(c.want));
  }
}

// An incomplete telegram stays in the buffer until the rest arrives. A complete one is removed
// whether it is the wanted reply or not, so the next call starts at the following telegram. A
// length that cannot be right empties the buffer, as there is no telling where the next telegram
// starts: length 0x41 covers 67 bytes, but all 74 are dropped. The least length is 3, for type,
// opcode and status.
TEST(NxtTelegram, RepliesAreTakenWholeAndOnlyForTheCommandAsked) {
  const std::string toneReply = hex("03 00 02 03 00");
  const struct {
    const char* why;
    std::string rx;
    Opcode opcode;
    Take want;
    std::string wantReply;
    std::string wantLeft;
  } kCases[] = {
      {"one length byte waits", hex("03"), kPlayTone, Take::NeedMore, "", hex("03")},
      {"half a reply waits", hex("03 00 02"), kPlayTone, Take::NeedMore, "", hex("03 00 02")},
      {"a whole reply", toneReply, kPlayTone, Take::Reply, toneReply, ""},
      {"what follows stays", toneReply + hex("07"), kPlayTone, Take::Reply, toneReply, hex("07")},
      {"the reply to another command", hex("03 00 02 09 00") + toneReply, kPlayTone, Take::Other, "", toneReply},
      {"a command is no reply", hex("06 00 00 03 fa 00 fa 00"), kPlayTone, Take::Other, "", ""},
      {"length too short for a reply", hex("02 00 02 03"), kPlayTone, Take::Bad, "", ""},
      {"length above the largest telegram", hex("41 00 02 13") + std::string(70, 'x'), kMessageRead, Take::Bad, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // TakeReply removes bytes from the buffer it is given, so it works on a copy of the constant
    // case.
    std::string rx = c.rx;
    std::string reply;
    EXPECT_EQ(TakeReply(rx, c.opcode, reply), c.want);
    // The reply is filled only when the result is Take::Reply; in the other cases it stays empty.
    EXPECT_EQ(toHex(reply), toHex(c.wantReply));
    EXPECT_EQ(toHex(rx), toHex(c.wantLeft));
  }
}

TEST(NxtTelegram, FieldsOfShortRepliesAreMissingNotRead) {
  const std::string reply = hex("05 00 02 0b 00 34 12");
  EXPECT_EQ(Status(reply), 0x00);
  // The reply has seven bytes; 34 12 at positions 5 and 6 is 0x1234, low byte first.
  EXPECT_EQ(U16At(reply, 5), 0x1234);
  // Position 6 has one byte left, too few for a 16-bit value, so the result is empty rather than
  // half a number.
  EXPECT_EQ(U16At(reply, 6), std::nullopt);
  EXPECT_EQ(ByteAt(reply, 7), std::nullopt);
  // The same two bytes would be 65535 if read without a sign.
  EXPECT_EQ(S16At(hex("ff ff"), 0), -1);
}

}  // namespace
