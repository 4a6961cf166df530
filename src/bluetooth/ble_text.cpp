/*
 * Turns byte strings that arrive least significant byte first into text that reads most
 * significant first, and MAC text back into bytes. MacText and UuidText share ReversedHex;
 * MacBytes undoes the reversal itself and checks each character.
 */
#include "bluetooth/ble_text.h"

namespace ble {
namespace {

constexpr size_t kAddressSize = 6;
constexpr size_t kLongUuidSize = 16;
constexpr const char* kHexDigits = "0123456789ABCDEF";

void PutHex(std::string& out, unsigned char b) {
  out += kHexDigits[b >> 4];
  out += kHexDigits[b & 0x0F];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ReversedHex(std::string_view bytes, std::string_view separator) {
  std::string out;
  // The test runs before the decrement, so i goes from size - 1 down to 0 and empty input skips
  // the loop.
  for (size_t i = bytes.size(); i-- > 0;) {
    PutHex(out, static_cast<unsigned char>(bytes[i]));
    if (i > 0) out += separator;
  }
  return out;
}

}  // namespace

std::string MacText(std::string_view addressBytes) { return ReversedHex(addressBytes.substr(0, kAddressSize), ":"); }

std::optional<std::string> MacBytes(std::string_view macText) {
  constexpr size_t kTextSize = kAddressSize * 3 - 1;
  // Exactly 17 characters, which keeps each index below in range; the last group ends at index 16
  // and has no ":" after it.
  if (macText.size() != kTextSize) return std::nullopt;
  std::string bytes(kAddressSize, '\0');
  for (size_t group = 0; group < kAddressSize; ++group) {
    const size_t at = group * 3;
    const int high = HexValue(macText[at]), low = HexValue(macText[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    if (group + 1 < kAddressSize && macText[at + 2] != ':') return std::nullopt;
    // The first pair in the text lands in byte 5, the last in byte 0.
    bytes[kAddressSize - 1 - group] = static_cast<char>(high << 4 | low);
  }
  return bytes;
}

std::string UuidText(std::string_view uuidBytes) {
  const std::string digits = ReversedHex(uuidBytes, "");
  if (uuidBytes.size() != kLongUuidSize) return digits;
  return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
         "-" + digits.substr(20);
}

}  // namespace ble
