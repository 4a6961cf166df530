/*
 * Draws the pictures and synthesises the sounds in code, returning each as the bytes of a finished
 * file. The backdrop is computed one pixel at a time and handed as RGBA rows to EncodePng, while
 * the robot is plain SVG text. Tones are appended to one sample vector, which MakeSound wraps as a
 * WAV together with its sample count and rate. Nothing is read from disk and no state is kept
 * between calls.
 */
#include "Media.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "PngWriter.h"
#include "WavWriter.h"

namespace {

constexpr uint32_t kSoundRate = 22050;

struct Rgba {
  uint8_t r, g, b, a;
};

// t must lie in 0 to 1 so that each channel stays within a byte. The result is opaque whatever
// alpha the inputs have. Halfway from 120 to 90 gives 105.
Rgba Mix(Rgba from, Rgba to, double t) {
  auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 255};
}

Rgba BackdropPixel(int x, int y) {
  const Rgba skyTop{110, 170, 230, 255}, skyLow{205, 230, 250, 255};
  const Rgba hill{120, 190, 100, 255}, ground{90, 150, 75, 255}, sun{255, 220, 90, 255};
  // Two gentle hills; the ground line rises and falls across the stage.
  double horizon = 270 + 18 * std::sin(x / 480.0 * 2 * std::numbers::pi) - 10 * std::cos(x / 95.0);
  // Ground is tested first, so hills cover the sun and only sky pixels reach the last line, where
  // y / horizon stays below 1. The blend to the darker ground ends 60 pixels below the horizon. At
  // x = 0 the horizon is 260, so y = 290 mixes half and half.
  if (y >= horizon) return Mix(hill, ground, std::min(1.0, (y - horizon) / 60.0));
  double dx = x - 390, dy = y - 70;
  if (dx * dx + dy * dy <= 34 * 34) return sun;
  return Mix(skyTop, skyLow, y / horizon);
}

std::string Pixels(int width, int height, Rgba (*pixel)(int, int)) {
  std::string rgba;
  rgba.reserve(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba p = pixel(x, y);
      rgba += char(p.r);
      rgba += char(p.g);
      rgba += char(p.b);
      rgba += char(p.a);
    }
  }
  return rgba;
}

// A sine tone with a short attack and an exponential fade, so it never clicks.
void AppendTone(std::vector<int16_t>& samples, double hz, double seconds, double loudness) {
  // The cast drops a partial sample: 0.25 s at 22050 Hz is 5512.5, giving 5512.
  const size_t count = static_cast<size_t>(seconds * kSoundRate);
  const size_t attack = kSoundRate / 200;  // 5 ms
  for (size_t i = 0; i < count; ++i) {
    double t = double(i) / kSoundRate;
    // The rise starts from zero and takes 110 samples. Dividing t by seconds makes the fade the
    // same shape for every length, ending near exp(-5), under 1% of full level. Keep loudness at 1
    // or less, or the value no longer fits 16 bits.
    double envelope = std::min(1.0, double(i) / attack) * std::exp(-5.0 * t / seconds);
    double value = loudness * envelope * std::sin(2 * std::numbers::pi * hz * t);
    samples.push_back(static_cast<int16_t>(std::lround(value * 32767)));
  }
}

Sound MakeSound(const std::vector<int16_t>& samples) {
  return {EncodeWav(samples, kSoundRate), static_cast<uint32_t>(samples.size()), kSoundRate};
}

}  // namespace

// Zero in all four bytes of a pixel means alpha 0.
std::string PenLayerPng() {
  return EncodePng(kStageWidth, kStageHeight, std::string(size_t(kStageWidth) * kStageHeight * 4, '\0'));
}

std::string BackdropPng() {
  return EncodePng(kStageWidth, kStageHeight, Pixels(kStageWidth, kStageHeight, BackdropPixel));
}

// Only the lamp and eye colours depend on lit, so both costumes share one outline. The 96 x 112
// view box has its middle at 48, 56, the values of kRobotCentreX and kRobotCentreY; change them
// together.
std::string RobotSvg(bool lit) {
  const std::string lamp = lit ? "#ffcc33" : "#aa3333";
  const std::string eyes = lit ? "#2277dd" : "#223344";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"96\" height=\"112\" "
         "viewBox=\"0 0 96 112\">\n"
         "  <line x1=\"48\" y1=\"8\" x2=\"48\" y2=\"22\" stroke=\"#556677\" stroke-width=\"4\"/>\n"
         "  <circle cx=\"48\" cy=\"8\" r=\"6\" fill=\"" +
         lamp +
         "\"/>\n"
         "  <rect x=\"8\" y=\"22\" width=\"80\" height=\"58\" rx=\"12\" fill=\"#99bbcc\" stroke=\"#445566\" "
         "stroke-width=\"4\"/>\n"
         "  <circle cx=\"32\" cy=\"46\" r=\"10\" fill=\"#ffffff\"/>\n"
         "  <circle cx=\"64\" cy=\"46\" r=\"10\" fill=\"#ffffff\"/>\n"
         "  <circle cx=\"32\" cy=\"46\" r=\"5\" fill=\"" +
         eyes +
         "\"/>\n"
         "  <circle cx=\"64\" cy=\"46\" r=\"5\" fill=\"" +
         eyes +
         "\"/>\n"
         "  <rect x=\"30\" y=\"64\" width=\"36\" height=\"7\" rx=\"3\" fill=\"#334455\"/>\n"
         "  <rect x=\"22\" y=\"84\" width=\"52\" height=\"22\" rx=\"6\" fill=\"#778899\" stroke=\"#445566\" "
         "stroke-width=\"3\"/>\n"
         "  <circle cx=\"34\" cy=\"106\" r=\"5\" fill=\"#334455\"/>\n"
         "  <circle cx=\"62\" cy=\"106\" r=\"5\" fill=\"#334455\"/>\n"
         "</svg>\n";
}

Sound BeepWav() {
  std::vector<int16_t> samples;
  AppendTone(samples, 880, 0.25, 0.6);
  return MakeSound(samples);
}

Sound ChimeWav() {
  std::vector<int16_t> samples;
  // The second tone is appended after the first, so the two play in turn and their sample counts
  // add up.
  AppendTone(samples, 660, 0.22, 0.5);
  AppendTone(samples, 990, 0.35, 0.5);
  return MakeSound(samples);
}
