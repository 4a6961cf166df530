#pragma once
// The PicoBoard's sensor frame and the scalings of its channel values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PicoBoard {

constexpr char kRequest = 0x01;  // the board answers each one with a frame
constexpr size_t kFrameSize = 18;  // nine high/low pairs
constexpr int kFirstChannel = 15;  // firmware version; then channels 0..7
constexpr int kChannelCount = 16;  // the channel field has four bits

// Channel numbers as the board assigns them.
enum Channel : int {
  kResistanceD = 0,
  kResistanceC = 1,
  kResistanceB = 2,
  kButton = 3,
  kResistanceA = 4,
  kLight = 5,
  kSound = 6,
  kSlider = 7,
  kFirmware = 15,
};

struct Frame {
  std::array<int32_t, kChannelCount> value{};  // 10-bit value by channel
};

// High byte: bit 7 set, channel in bits 6..3, value bits 9..7; low byte:
// bit 7 clear, value bits 6..0.
struct Pair {
  int channel;
  int32_t value;
};
std::optional<Pair> DecodePair(uint8_t hi, uint8_t lo);

// The first kFrameSize bytes as one frame: every pair well formed and the
// channels in the board's order 15, 0, 1, .., 7; nullopt otherwise.
std::optional<Frame> DecodeFrame(std::string_view bytes);

std::string sScaleAnalogue(int32_t v);  // " 0".." 100"
std::string sScaleButton(int32_t v);
std::string sScaleLight(int32_t v);
std::string sScaleSound(int32_t v);
std::string sBooleanAnalogue(int32_t v);  // " true" when something is plugged in
std::string sBooleanButton(int32_t v);

// The live-panel table of one good frame: raw and scaled value of each input,
// then the firmware version; CR LF between lines, none after the last.
std::string PanelText(const Frame& frame);
}  // namespace PicoBoard
