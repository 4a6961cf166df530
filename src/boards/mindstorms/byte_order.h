#pragma once
// Both bricks put a 16-bit field low byte first: the length before every
// telegram and direct command, and the EV3's message counter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Mindstorms {

inline void PutU16le(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline uint16_t GetU16le(std::string_view in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | static_cast<uint8_t>(in[at + 1]) << 8);
}

}  // namespace Mindstorms
