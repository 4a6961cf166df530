#pragma once
// BGAPI, the byte protocol of the BLED112 dongle: the frame layout, the
// receiver that finds frames in the byte stream, and the command frames the
// program sends. No port, Qt or timer: tests and fuzzers call it directly.
//
// A frame is a four-byte header and its payload:
//   byte 0  message type: 0x00 command or its response, 0x80 event
//           (bits 0-2 would carry bits 8-10 of the length; the program sends
//           them as 0 and starts a received frame only on 0x00 or 0x80)
//   byte 1  payload length, low 8 bits
//   byte 2  class, byte 3  command or event id
//   byte 4  payload, multi-byte fields low byte first; a byte array is one
//           length byte and that many bytes
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bgapi {

constexpr uint8_t kTypeCommand = 0x00;  // also the type of a response
constexpr uint8_t kTypeEvent = 0x80;
constexpr size_t kHeaderSize = 4;

// Classes used by the program.
constexpr uint8_t kClassSystem = 0;
constexpr uint8_t kClassConnection = 3;
constexpr uint8_t kClassAttClient = 4;
constexpr uint8_t kClassGap = 6;

// One frame as received or sent; the payload excludes the header.
struct Frame {
  uint8_t type = 0;
  uint8_t cls = 0;
  uint8_t id = 0;
  std::string payload;

  bool IsEvent() const { return (type & kTypeEvent) != 0; }
  bool Is(uint8_t c, uint8_t i) const { return cls == c && id == i; }
};

// Byte order spelled out: a 16-bit field is its low byte, then its high byte.
inline void PutU8(std::string& out, uint8_t v) { out += static_cast<char>(v); }
inline void PutU16le(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
inline uint8_t GetU8(std::string_view in, size_t at) { return static_cast<uint8_t>(in[at]); }
inline uint16_t GetU16le(std::string_view in, size_t at) {
  return static_cast<uint16_t>(GetU8(in, at) | GetU8(in, at + 1) << 8);
}

// Finds frames in the bytes the dongle sends, one byte at a time. While idle
// a byte that is neither 0x00 nor 0x80 is dropped; once started, a frame is
// counted out by its length byte, and the receiver is back in step when a
// counted frame ends and the next byte is a type byte.
class Receiver {
 public:
  // The finished frame when this byte completes one; nothing otherwise.
  std::optional<Frame> Push(uint8_t b);
  // Back to idle, dropping a frame begun.
  void Clear();
  bool Idle() const { return bytes_.empty(); }

 private:
  std::string bytes_;  // the frame so far, header included; empty while idle
  size_t length_ = 0;  // the whole frame's length, known once byte 1 is in
};

// The command frames, named after the BGAPI command with class and id.
// Each returns the whole frame: header and payload.
std::string ble_cmd_system_reset_00_00(uint8_t bootInDfu);
std::string ble_cmd_connection_disconnect_03_00(uint8_t connection);
std::string ble_cmd_attclient_read_by_type_04_02(uint8_t connection, uint16_t first, uint16_t last,
                                                 std::string_view uuid);
std::string ble_cmd_attclient_find_information_04_03(uint8_t connection, uint16_t first, uint16_t last);
std::string ble_cmd_attclient_attribute_write_04_05(uint8_t connection, uint16_t handle, std::string_view data);
std::string ble_cmd_attclient_write_04_06(uint8_t connection, uint16_t handle, std::string_view data);
std::string ble_cmd_gap_set_mode_06_01(uint8_t discoverable, uint8_t connectable);
std::string ble_cmd_gap_discover_06_02(uint8_t mode);
// The address as six bytes, least significant first, as BGAPI carries it.
std::string ble_cmd_gap_connect_direct_06_03(std::string_view address, uint8_t addressType, uint16_t intervalMin,
                                             uint16_t intervalMax, uint16_t timeout, uint16_t latency);
std::string ble_cmd_gap_end_procedure_06_04();
std::string ble_cmd_gap_set_scan_parameters_06_07(uint16_t interval, uint16_t window, uint8_t active);

// The largest byte array a command can carry: the whole payload must fit the
// length byte, and the array's own length byte must hold its size.
constexpr size_t kMaxWriteData = 255 - 4;
constexpr size_t kMaxUuid = 255 - 6;

}  // namespace bgapi
