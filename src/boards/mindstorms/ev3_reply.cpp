/*
 * Takes whole replies off the receive buffer and reads values out of them. TakeReply leaves rx
 * alone until a reply is complete, so it can be called again as bytes arrive; the other functions
 * work on the reply it hands over.
 */
#include "boards/mindstorms/ev3_reply.h"

#include <bit>
#include <cmath>

#include "boards/mindstorms/byte_order.h"

namespace EV3 {
namespace {

constexpr size_t kLengthFieldSize = 2;

}  // namespace

Take TakeReply(std::string& rx, uint16_t counter, std::string& reply) {
  if (rx.size() < kLengthFieldSize) return Take::NeedMore;
  // The length does not count itself: a float reply says 7 and takes 9 bytes.
  const size_t size = kLengthFieldSize + Mindstorms::GetU16le(rx, 0);
  if (rx.size() < size) return Take::NeedMore;
  std::string taken = rx.substr(0, size);
  rx.erase(0, size);
  if (taken.size() < kReplyCounterAt + 2 || Mindstorms::GetU16le(taken, kReplyCounterAt) != counter) return Take::Other;
  reply = std::move(taken);
  return Take::Reply;
}

bool IsDirectReply(std::string_view reply) {
  return reply.size() > kReplyTypeAt && static_cast<uint8_t>(reply[kReplyTypeAt]) == kDirectReply;
}

std::optional<std::string_view> GlobalBytes(std::string_view reply, size_t count) {
  if (reply.size() < kReplyHeaderSize + count) return std::nullopt;
  // A view into the caller's bytes, valid only while they live.
  return reply.substr(kReplyHeaderSize, count);
}

float SingleLE(std::string_view bytes, size_t at) {
  uint32_t bits = 0;
  // The unsigned cast keeps a byte above 127 from spreading its sign bit; 00 00 80 3F gives 1.0.
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return std::bit_cast<float>(bits);
}

float ReadingOf(float value) { return std::isfinite(value) ? value : kNoReading; }

}  // namespace EV3
