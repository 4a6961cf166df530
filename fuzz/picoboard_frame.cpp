// What the PicoBoard sends back for a request: the frame decoder, the panel
// text of a good frame, and the scalings of every 10-bit value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boards/usb/picoboard_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto frame = PicoBoard::DecodeFrame(bytes)) PicoBoard::PanelText(*frame);
  for (size_t i = 0; i + 1 < size; i += 2) {
    const auto pair = PicoBoard::DecodePair(data[i], data[i + 1]);
    if (!pair) continue;
    if (pair->channel < 0 || pair->channel >= PicoBoard::kChannelCount) __builtin_trap();
    PicoBoard::sScaleAnalogue(pair->value);
    PicoBoard::sScaleButton(pair->value);
    PicoBoard::sScaleLight(pair->value);
    PicoBoard::sScaleSound(pair->value);
    PicoBoard::sBooleanAnalogue(pair->value);
    PicoBoard::sBooleanButton(pair->value);
  }
  return 0;
}
