// The fields the program reads from responses and events; a frame shorter
// than its fields, a byte array running past the frame included, is dropped.
#include "bluetooth/bgapi_events.h"

#include <gtest/gtest.h>

#include "bluetooth/advertising_data.h"
#include "sim/hex.h"

namespace {

using bgapi::Frame;

// The payload is what follows the header; the frame's length byte is not part of these helpers.
Frame Event(uint8_t cls, uint8_t id, const std::string& payload) { return {bgapi::kTypeEvent, cls, id, payload}; }
Frame Response(uint8_t cls, uint8_t id, const std::string& payload) { return {bgapi::kTypeCommand, cls, id, payload}; }

// The result is two bytes, low byte first: 81 01 reads as 0x0181. Class 6 responses have it at
// offset 0, while those of classes 3 and 4 carry the connection first, so 00 86 01 gives 0x0186.
// In the short case, 00 01 is the connection and only half a result, which must give no value
// rather than a wrong one.
TEST(BgapiEvents, ResponseResultSitsAfterTheConnectionWhereThereIsOne) {
  const struct {
    const char* why;
    Frame f;
    std::optional<uint16_t> want;
  } kCases[] = {
      {"gap: result first", Response(6, 1, hex("81 01")), 0x0181},
      {"connect direct: result, then handle", Response(6, 3, hex("00 00 01")), 0},
      {"disconnect: connection, then result", Response(3, 0, hex("00 86 01")), 0x0186},
      {"attribute write: connection, then result", Response(4, 5, hex("01 00 00")), 0},
      {"too short for the result", Response(4, 6, hex("00 01")), std::nullopt},
      {"an event has no result", Event(6, 1, hex("00 00")), std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(bgapi::ResponseResult(c.f), c.want);
  }
}

TEST(BgapiEvents, ConnectResponseAndStatus) {
  auto rsp = bgapi::DecodeConnectResponse(Response(6, 3, hex("00 00 01")));
  ASSERT_TRUE(rsp);
  EXPECT_EQ(rsp->connection, 1);
  // Two bytes hold the result but not the handle. The next line has a full payload under another
  // command id, so the decoder must check the id as well.
  EXPECT_FALSE(bgapi::DecodeConnectResponse(Response(6, 3, hex("00 00"))));
  EXPECT_FALSE(bgapi::DecodeConnectResponse(Response(6, 1, hex("00 00 01"))));

  // Up needs both bits 0x01 and 0x04: either alone is not enough, 0x05 has both, and the further
  // bits in 0x0F do no harm.
  const struct {
    uint8_t flags;
    bool up;
  } kFlags[] = {{0x01, false}, {0x04, false}, {0x05, true}, {0x0F, true}};
  for (const auto& c : kFlags) {
    SCOPED_TRACE(int(c.flags));
    // The first two bytes are built from an initializer list so that the zero for the connection
    // stays in the string.
    auto st = bgapi::DecodeConnectionStatus(
        Event(3, 0, std::string{char(0), char(c.flags)} + hex("ff ee dd cc bb aa 00 3c 00 64 00 00 00 ff")));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->Up(), c.up);
  }
  EXPECT_FALSE(bgapi::DecodeConnectionStatus(Event(3, 0, hex("00"))));
}

TEST(BgapiEvents, AttributeClientEvents) {
  // After the connection byte come result 0a 04, read as 0x040A, and handle 03 00, read as 3. One
  // byte fewer cuts the handle in half and the event is dropped.
  auto done = bgapi::DecodeProcedureCompleted(Event(4, 1, hex("00 0a 04 03 00")));
  ASSERT_TRUE(done);
  EXPECT_EQ(done->result, 0x040A);
  EXPECT_EQ(done->handle, 3);
  EXPECT_FALSE(bgapi::DecodeProcedureCompleted(Event(4, 1, hex("00 00 00 03"))));

  // Handle 28 00 is 40, and the byte after it counts the UUID bytes that follow: 02 fits 02 29
  // exactly, while 03 asks for one more than is there.
  auto found = bgapi::DecodeInformationFound(Event(4, 4, hex("00 28 00 02 02 29")));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->handle, 40);
  EXPECT_EQ(found->uuid, hex("02 29"));
  EXPECT_FALSE(bgapi::DecodeInformationFound(Event(4, 4, hex("00 28 00 03 02 29")))) << "array past the frame";

  auto value = bgapi::DecodeAttributeValue(Event(4, 5, hex("00 25 00 01 03 aa bb cc")));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->handle, 0x25);
  EXPECT_EQ(value->type, bgapi::AttributeValue::kNotify);
  EXPECT_EQ(value->value, hex("aa bb cc"));
  // The count ff claims 255 bytes with one present; a decoder that trusted it would read beyond
  // the payload.
  EXPECT_FALSE(bgapi::DecodeAttributeValue(Event(4, 5, hex("00 25 00 01 ff aa"))));
}

// One byte and a two-byte handle come first, and the rest is the UUID, valid with 2 or 16 bytes
// only. The bad rows leave 4 bytes, 1 byte, and nothing at all.
TEST(BgapiEvents, CharacteristicDeclarationTakesOnlyShortAndLongUuids) {
  auto shortOne = bgapi::DecodeCharacteristicDeclaration(hex("0a 25 00 01 2a"));
  ASSERT_TRUE(shortOne);
  EXPECT_EQ(shortOne->valueHandle, 0x25);
  EXPECT_EQ(shortOne->uuid, hex("01 2a"));
  auto longOne = bgapi::DecodeCharacteristicDeclaration(hex("10 0e 00") + std::string(16, '\x11'));
  ASSERT_TRUE(longOne);
  EXPECT_EQ(longOne->uuid.size(), 16u);
  for (const char* bad : {"0a 25 00 01 2a 00 00", "0a 25 00 01", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(bgapi::DecodeCharacteristicDeclaration(hex(bad)));
  }
}

TEST(BgapiEvents, ScanResponse) {
  // The signal strength is a signed byte: c4 is 196, and 196 - 256 gives -60. The address is kept
  // in the order it arrived, not reversed. The 03 before the data is its count, and the same frame
  // with 04 is dropped.
  auto r = bgapi::DecodeScanResponse(Event(6, 0, hex("c4 00 ff ee dd cc bb aa 01 ff 03 02 01 06")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->rssi, -60);
  EXPECT_EQ(r->address, hex("ff ee dd cc bb aa"));
  EXPECT_EQ(r->addressType, 1);
  EXPECT_EQ(r->data, hex("02 01 06"));
  EXPECT_FALSE(bgapi::DecodeScanResponse(Event(6, 0, hex("c4 00 ff ee dd cc bb aa 01 ff 04 02 01 06"))));
  EXPECT_FALSE(bgapi::DecodeScanResponse(Event(6, 0, hex("c4 00 ff ee dd"))));
}

// Each structure's length counts its type byte: 04 09 41 42 43 is type 09 with the three bytes of
// "ABC", and length 1 means a type with no data. A length of 0, or one reaching past the end,
// stops the walk, but structures already read are kept.
TEST(AdvertisingData, WalkEndsAtAnUnframableStructure) {
  const struct {
    const char* why;
    std::string data;
    std::vector<std::pair<int, std::string>> want;
  } kCases[] = {
      {"flags and a name", hex("02 01 06 04 09 41 42 43"), {{0x01, hex("06")}, {0x09, "ABC"}}},
      {"a structure with only its type", hex("01 ff 02 01 06"), {{0xff, ""}, {0x01, hex("06")}}},
      {"length 0 ends the walk", hex("02 01 06 00 04 09 41 42 43"), {{0x01, hex("06")}}},
      {"running past the data ends the walk", hex("02 01 06 09 09 41 42"), {{0x01, hex("06")}}},
      {"a lone length byte", hex("02 01 06 03"), {{0x01, hex("06")}}},
      {"empty", "", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<std::pair<int, std::string>> got;
    for (const auto& s : ble::AdStructures(c.data)) got.emplace_back(s.type, std::string(s.data));
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
