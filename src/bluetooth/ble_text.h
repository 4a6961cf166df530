#pragma once
// The texts the BLE link makes of received bytes, and back.
#include <optional>
#include <string>
#include <string_view>

namespace ble {

// Six address bytes, least significant first as BGAPI carries them, as the
// MAC text: six upper-case hex pairs joined by ":", most significant first
// (FF EE DD CC BB AA gives AA:BB:CC:DD:EE:FF).
std::string MacText(std::string_view addressBytes);

// The six address bytes, least significant first, of a MAC text in that
// form (either letter case); nothing when the text is not six hex pairs
// joined by ":".
std::optional<std::string> MacBytes(std::string_view macText);

// UUID bytes as BGAPI gives them (least significant first) as text: the
// reversed hex digits, "2800" for two bytes; sixteen bytes are cut into
// groups of 8-4-4-4-12 digits joined with "-"; other lengths stay plain.
std::string UuidText(std::string_view uuidBytes);

}  // namespace ble
