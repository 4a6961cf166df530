// The receiver over whole, split, joined, short and garbage input, and every
// command frame against bytes written from the BGAPI layout.
#include "bluetooth/bgapi_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/hex.h"

namespace {

using bgapi::Frame;
using bgapi::Receiver;

// A frame as one readable line: type, class, id, payload.
std::string Show(const Frame& f) {
  // The length byte is not shown, and an empty payload ends the line at the bar: 00 00 06 04
  // becomes "00 06 04 |".
  return toHex(std::string{char(f.type), char(f.cls), char(f.id)}) + " |" +
         (f.payload.empty() ? "" : " " + toHex(f.payload));
}

// Push yields a frame only with the byte that completes it. A frame still unfinished at the end
// stays in the receiver, so the next call can supply the rest.
std::vector<std::string> Feed(Receiver& rx, const std::string& bytes) {
  std::vector<std::string> out;
  for (char c : bytes)
    if (auto f = rx.Push(static_cast<uint8_t>(c))) out.push_back(Show(*f));
  return out;
}

TEST(BgapiReceiver, FindsFramesInTheByteStream) {
  // A header is type, length, class and id, so 00 02 06 01 00 00 has two payload bytes. The rows
  // expect only 00 or 80 to begin a frame; for that reason the garbage row holds neither before
  // its real frame, and 81 is skipped.
  const struct {
    const char* why;
    std::vector<std::string> pieces;  // handed over one after the other
    std::vector<std::string> want;
    bool idleAfter;
  } kCases[] = {
      {"a whole response", {hex("00 02 06 01 00 00")}, {"00 06 01 | 00 00"}, true},
      {"a response without payload", {hex("00 00 06 04")}, {"00 06 04 |"}, true},
      {"one byte short waits", {hex("00 02 06 01 00")}, {}, false},
      {"split in every place",
       {hex("80"), hex("03"), hex("03 04"), hex("00 16"), hex("02")},
       {"80 03 04 | 00 16 02"},
       true},
      {"two joined in one read",
       {hex("00 02 06 04 00 00 80 03 03 04 00 13 02")},
       {"00 06 04 | 00 00", "80 03 04 | 00 13 02"},
       true},
      {"garbage before a frame is dropped", {hex("12 ff 7f 01 00 02 06 01 00 00")}, {"00 06 01 | 00 00"}, true},
      {"a stray 00 starts a frame, the next byte is its length", {hex("00 01 02 03 04")}, {"00 02 03 | 04"}, true},
      {"event with the largest payload",
       {hex("80 ff 04 05") + std::string(255, 'x')},
       {"80 04 05 | " + toHex(std::string(255, 'x'))},
       true},
      {"a type byte with length bits is not a frame start", {hex("81 00 00 06 04")}, {"00 06 04 |"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // New for each row, so no half frame leaks into the next, but shared by the row's pieces,
    // which is what tests the splitting.
    Receiver rx;
    std::vector<std::string> got;
    for (const auto& piece : c.pieces)
      for (auto& f : Feed(rx, piece)) got.push_back(f);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(rx.Idle(), c.idleAfter);
  }
}

// The header announces five payload bytes and one has come. Without Clear, the first four bytes of
// the next frame would be taken as the missing ones.
TEST(BgapiReceiver, ClearDropsAFrameBegun) {
  Receiver rx;
  Feed(rx, hex("80 05 06 00 01"));
  rx.Clear();
  EXPECT_TRUE(rx.Idle());
  EXPECT_EQ(Feed(rx, hex("00 02 06 01 00 00")), std::vector<std::string>{"00 06 01 | 00 00"});
}

// The second byte is the payload's length, and two-byte numbers go low byte first: 0x0124 is sent
// as 24 01. Write data has a count byte of its own, sent even when it is 00, so the write without
// data still has a payload of four. Connect direct carries six address bytes, one type byte and
// four two-byte numbers: 15, or 0f.
TEST(BgapiCommands, FramesMatchTheLayout) {
  const struct {
    const char* why;
    std::string got;
    std::string want;
  } kCases[] = {
      {"system reset, normal boot", bgapi::ble_cmd_system_reset_00_00(0), hex("00 01 00 00 00")},
      {"disconnect connection 0", bgapi::ble_cmd_connection_disconnect_03_00(0), hex("00 01 03 00 00")},
      {"disconnect connection 2", bgapi::ble_cmd_connection_disconnect_03_00(2), hex("00 01 03 00 02")},
      {"read by type 0x2803 over all handles", bgapi::ble_cmd_attclient_read_by_type_04_02(0, 1, 0xFFFF, hex("03 28")),
       hex("00 08 04 02 00 01 00 ff ff 02 03 28")},
      {"find information over all handles", bgapi::ble_cmd_attclient_find_information_04_03(1, 1, 0xFFFF),
       hex("00 05 04 03 01 01 00 ff ff")},
      {"write with response", bgapi::ble_cmd_attclient_attribute_write_04_05(0, 0x0124, hex("01 00")),
       hex("00 06 04 05 00 24 01 02 01 00")},
      {"write without response", bgapi::ble_cmd_attclient_write_04_06(3, 0x001a, hex("0a 0b 0c")),
       hex("00 07 04 06 03 1a 00 03 0a 0b 0c")},
      {"write without data", bgapi::ble_cmd_attclient_write_04_06(0, 0x0010, ""), hex("00 04 04 06 00 10 00 00")},
      {"set mode 0, 0", bgapi::ble_cmd_gap_set_mode_06_01(0, 0), hex("00 02 06 01 00 00")},
      {"discover generic", bgapi::ble_cmd_gap_discover_06_02(1), hex("00 01 06 02 01")},
      {"connect direct", bgapi::ble_cmd_gap_connect_direct_06_03(hex("ff ee dd cc bb aa"), 1, 60, 76, 100, 0),
       hex("00 0f 06 03 ff ee dd cc bb aa 01 3c 00 4c 00 64 00 00 00")},
      {"end procedure", bgapi::ble_cmd_gap_end_procedure_06_04(), hex("00 00 06 04")},
      {"scan parameters 200, 200, active", bgapi::ble_cmd_gap_set_scan_parameters_06_07(200, 200, 1),
       hex("00 05 06 07 c8 00 c8 00 01")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Compared as hex text so that a failure prints readable bytes.
    EXPECT_EQ(toHex(c.got), toHex(c.want));
  }
}

TEST(BgapiCommands, DataTooLongForTheLengthByteIsCut) {
  const std::string frame =
      bgapi::ble_cmd_attclient_attribute_write_04_05(0, 1, std::string(bgapi::kMaxWriteData + 10, 'a'));
  // An assertion that stops the test, since the next checks index into the frame. The payload is
  // filled to the 255 its length byte can express: one connection byte, two handle bytes, one
  // count byte and 251 bytes of data.
  ASSERT_EQ(frame.size(), bgapi::kHeaderSize + 255);
  EXPECT_EQ(uint8_t(frame[1]), 255);
  // Index 7 is the data's own count, after four header bytes, the connection and the handle. It
  // must state the shortened length, not the one asked for.
  EXPECT_EQ(uint8_t(frame[7]), bgapi::kMaxWriteData);
}

}  // namespace
