#pragma once
// The brick's replies: length (2 bytes, low first, counting what follows),
// message counter (2), reply type (1), then the global bytes the command
// asked for. A reply is used only once all of it has come.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EV3 {

constexpr uint8_t kDirectReply = 0x02;
constexpr uint8_t kDirectReplyError = 0x04;
constexpr size_t kReplyHeaderSize = 5;  // length, counter, type
constexpr size_t kReplyCounterAt = 2;
constexpr size_t kReplyTypeAt = 4;

// The no-reading mark: the brick did not answer, or gave no number.
constexpr float kNoReading = 99999.0f;

enum class Take {
  Reply,  // the reply to the request with the counter; moved into reply
  NeedMore,  // no whole reply at the front yet
  Other,  // a whole reply to another request (one that timed out): dropped
};

// Takes the whole reply at the front of rx off; what came after it stays in
// rx. A length too short to hold the counter still takes its bytes, so that
// the next reply starts in step.
Take TakeReply(std::string& rx, uint16_t counter, std::string& reply);

// The global bytes of a reply, when it holds `count` of them.
std::optional<std::string_view> GlobalBytes(std::string_view reply, size_t count);
bool IsDirectReply(std::string_view reply);

// The single-precision number at offset `at`, least significant byte first.
float SingleLE(std::string_view bytes, size_t at);
// A finite number, or the no-reading mark for NaN and the infinities.
float ReadingOf(float value);

}  // namespace EV3
