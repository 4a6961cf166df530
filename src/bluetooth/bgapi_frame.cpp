/*
 * Builds outgoing command frames and cuts incoming bytes into frames. Each command function lays
 * its parameters out in a payload string and hands it to Command, which puts the four-byte header
 * in front; nothing is kept between these calls. Receiving does keep state: Receiver gathers the
 * frame so far in bytes_ and its expected total in length_, and Push gives the frame out on the
 * byte that completes it. The order of the Put calls in a builder is the order on the wire, so it
 * must not change.
 */
#include "bluetooth/bgapi_frame.h"

namespace bgapi {
namespace {

std::string Command(uint8_t cls, uint8_t id, const std::string& payload) {
  std::string out;
  PutU8(out, kTypeCommand);
  // The size is narrowed to one byte, so a payload must not exceed 255 bytes. The array limits see
  // to that: a write has 4 bytes besides its data, and 4 + 251 is 255.
  PutU8(out, static_cast<uint8_t>(payload.size()));
  PutU8(out, cls);
  PutU8(out, id);
  return out + payload;
}

// A byte array field; longer input is cut so the frame stays well formed
// (callers refuse such data before they get here).
void PutArray(std::string& out, std::string_view bytes, size_t max) {
  // Cut before the length byte is written, so that byte counts what really follows.
  bytes = bytes.substr(0, max);
  PutU8(out, static_cast<uint8_t>(bytes.size()));
  out += bytes;
}

// The two writes, with and without response, differ only in their id.
std::string AttributeWrite(uint8_t id, uint8_t connection, uint16_t handle, std::string_view data) {
  std::string p;
  PutU8(p, connection);
  PutU16le(p, handle);
  PutArray(p, data, kMaxWriteData);
  return Command(kClassAttClient, id, p);
}

}  // namespace

std::optional<Frame> Receiver::Push(uint8_t b) {
  if (bytes_.empty()) {
    if (b == kTypeCommand || b == kTypeEvent) bytes_ += static_cast<char>(b);
    return std::nullopt;
  }
  bytes_ += static_cast<char>(b);
  // Bits 0-2 of the type byte would extend the length, but both accepted
  // type bytes have them clear.
  if (bytes_.size() == 2) length_ = kHeaderSize + b;
  // A length byte of 0 makes length_ 4, and the frame is complete with its id byte; a length byte
  // of 3 makes it 7.
  if (bytes_.size() < kHeaderSize || bytes_.size() < length_) return std::nullopt;
  Frame f;
  f.type = GetU8(bytes_, 0);
  f.cls = GetU8(bytes_, 2);
  f.id = GetU8(bytes_, 3);
  f.payload = bytes_.substr(kHeaderSize);
  // The frame holds its own copy by now; emptying bytes_ makes the next Push look for a type byte
  // again.
  Clear();
  return f;
}

void Receiver::Clear() {
  bytes_.clear();
  length_ = 0;
}

std::string ble_cmd_system_reset_00_00(uint8_t bootInDfu) {
  std::string p;
  PutU8(p, bootInDfu);
  return Command(kClassSystem, 0, p);
}

std::string ble_cmd_connection_disconnect_03_00(uint8_t connection) {
  std::string p;
  PutU8(p, connection);
  return Command(kClassConnection, 0, p);
}

std::string ble_cmd_attclient_read_by_type_04_02(uint8_t connection, uint16_t first, uint16_t last,
                                                 std::string_view uuid) {
  std::string p;
  PutU8(p, connection);
  PutU16le(p, first);
  PutU16le(p, last);
  PutArray(p, uuid, kMaxUuid);
  return Command(kClassAttClient, 2, p);
}

std::string ble_cmd_attclient_find_information_04_03(uint8_t connection, uint16_t first, uint16_t last) {
  std::string p;
  PutU8(p, connection);
  PutU16le(p, first);
  PutU16le(p, last);
  return Command(kClassAttClient, 3, p);
}

std::string ble_cmd_attclient_attribute_write_04_05(uint8_t connection, uint16_t handle, std::string_view data) {
  return AttributeWrite(5, connection, handle, data);
}

std::string ble_cmd_attclient_write_04_06(uint8_t connection, uint16_t handle, std::string_view data) {
  return AttributeWrite(6, connection, handle, data);
}

std::string ble_cmd_gap_set_mode_06_01(uint8_t discoverable, uint8_t connectable) {
  std::string p;
  PutU8(p, discoverable);
  PutU8(p, connectable);
  return Command(kClassGap, 1, p);
}

std::string ble_cmd_gap_discover_06_02(uint8_t mode) {
  std::string p;
  PutU8(p, mode);
  return Command(kClassGap, 2, p);
}

std::string ble_cmd_gap_connect_direct_06_03(std::string_view address, uint8_t addressType, uint16_t intervalMin,
                                             uint16_t intervalMax, uint16_t timeout, uint16_t latency) {
  // The address has no length byte, so it must fill exactly six bytes: longer input is cut and
  // shorter input padded with zeros, or the fields after it would shift.
  std::string p(address.substr(0, 6));
  p.resize(6, '\0');
  PutU8(p, addressType);
  PutU16le(p, intervalMin);
  PutU16le(p, intervalMax);
  PutU16le(p, timeout);
  PutU16le(p, latency);
  return Command(kClassGap, 3, p);
}

// No payload, so the whole frame is 00 00 06 04.
std::string ble_cmd_gap_end_procedure_06_04() { return Command(kClassGap, 4, ""); }

std::string ble_cmd_gap_set_scan_parameters_06_07(uint16_t interval, uint16_t window, uint8_t active) {
  std::string p;
  PutU16le(p, interval);
  PutU16le(p, window);
  PutU8(p, active);
  return Command(kClassGap, 7, p);
}

}  // namespace bgapi
