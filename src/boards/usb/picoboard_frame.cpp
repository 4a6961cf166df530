/*
 * Turns the bytes of one PicoBoard reply into raw channel values, and those into texts for the
 * poll answer and the live panel. DecodeFrame takes the bytes apart through DecodePair and gives
 * back a whole frame or nothing, so the scalers and PanelText work on values from a single reply.
 * The functions keep no state between calls.
 */
#include "boards/usb/picoboard_frame.h"

#include "boards/usb/board_math.h"

namespace PicoBoard {
namespace {

constexpr int32_t kFullScale = 1023;
// An open resistance input floats close to zero; anything above counts as
// something plugged in.
constexpr int32_t kConnectedFrom = 10;

// The blank parts name from value, because the poll lines append this text directly to the name.
std::string Text(int32_t n) { return " " + std::to_string(n); }

}  // namespace

// Bit 7 tells the high byte from the low one, so a stream shifted by one byte is refused. 0xAD
// 0x3C gives channel 5 and value (5 << 7) | 60 = 700.
std::optional<Pair> DecodePair(uint8_t hi, uint8_t lo) {
  if (!(hi & 0x80) || (lo & 0x80)) return std::nullopt;  // out of step
  return Pair{(hi & 0x78) >> 3, ((hi & 0x07) << 7) | lo};
}

std::optional<Frame> DecodeFrame(std::string_view bytes) {
  if (bytes.size() < kFrameSize) return std::nullopt;
  Frame frame;
  int expected = kFirstChannel;
  for (size_t at = 0; at < kFrameSize; at += 2) {
    const auto pair = DecodePair(static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]));
    if (!pair || pair->channel != expected) return std::nullopt;
    frame.value[pair->channel] = pair->value;
    // The mask wraps 15 to 0, so channel 0 must follow the firmware pair.
    expected = (expected + 1) & 0x0F;
  }
  return frame;
}

// Integer division cuts the fraction: 1022 gives 99, and 100 needs the full 1023.
std::string sScaleAnalogue(int32_t v) { return Text(v * 100 / kFullScale); }

std::string sScaleButton(int32_t v) { return v != 0 ? " 1" : " 0"; }

std::string sScaleLight(int32_t v) {
  // The sensor reads high in the dark; the bottom end is stretched by hand.
  if (v < 25) return Text(100 - v);
  // Raw 25 gives 75 here, next to the 76 that raw 24 gets above; raw 1023 gives 0.
  return Text(BoardMath::Math_Round((kFullScale - v) * 0.07515030060120241));  // 75/998
}

std::string sScaleSound(int32_t v) {
  // Quiet rooms read about 18; the first 50 steps above that give 0..24,
  // the rest is squeezed into 25..100.
  const int32_t n = static_cast<int32_t>(BoardMath::Math_Max(0, v - 18));
  if (n < 50) return Text(n / 2);
  const int32_t loud = BoardMath::Math_Round((n - 50) * 0.12931034482758622);  // 75/580
  // Raw 648 makes n 630 and loud 75, hence 100; the cap holds louder readings there.
  return Text(25 + static_cast<int32_t>(BoardMath::Math_Min(75, loud)));
}

std::string sBooleanAnalogue(int32_t v) { return v >= kConnectedFrom ? " true" : " false"; }

std::string sBooleanButton(int32_t v) { return v != 0 ? " true" : " false"; }

std::string PanelText(const Frame& f) {
  const auto row = [&](const char* label, int channel, const std::string& scaled) {
    return std::string(label) + "\t" + std::to_string(f.value[channel]) + "\t" + scaled + "\r\n";
  };
  std::string out = "Sensor\t\tRaw\tScaled\r\n\r\n";
  out += row("Button\t", kButton, sScaleButton(f.value[kButton]));
  out += row("Light\t", kLight, sScaleLight(f.value[kLight]));
  out += row("Sound\t", kSound, sScaleSound(f.value[kSound]));
  out += row("Slider\t", kSlider, sScaleAnalogue(f.value[kSlider]));
  out += row("Resistance-A", kResistanceA, sScaleAnalogue(f.value[kResistanceA]));
  out += row("Resistance-B", kResistanceB, sScaleAnalogue(f.value[kResistanceB]));
  out += row("Resistance-C", kResistanceC, sScaleAnalogue(f.value[kResistanceC]));
  out += row("Resistance-D", kResistanceD, sScaleAnalogue(f.value[kResistanceD]));
  out += "\r\nFirmware Version\t" + std::to_string(f.value[kFirmware]);
  return out;
}

}  // namespace PicoBoard
