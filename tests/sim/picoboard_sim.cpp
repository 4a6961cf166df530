/*
 * Packs ten-bit readings into two-byte pairs and sends one frame per request byte found in the
 * input, skipping other bytes, either whole or cut up by timers.
 */
#include "sim/picoboard_sim.h"

#include <QTimer>
#include <memory>

namespace sim {
namespace {

constexpr char kRequest = 0x01;
constexpr int kPieceGapMs = 3;

void PutPair(std::string& out, int channel, int32_t value) {
  // The high byte carries bit 7, the channel and the value's top three bits: channel 3 at 1023
  // gives 0x9F, 0x7F.
  out += static_cast<char>(0x80 | (channel & 0x0F) << 3 | (value >> 7 & 0x07));
  out += static_cast<char>(value & 0x7F);
}

}  // namespace

std::string PicoBoardFrame(const PicoReadings& r) {
  std::string out;
  PutPair(out, 15, r.firmware);
  PutPair(out, 0, r.resistanceD);
  PutPair(out, 1, r.resistanceC);
  PutPair(out, 2, r.resistanceB);
  PutPair(out, 3, r.button);
  PutPair(out, 4, r.resistanceA);
  PutPair(out, 5, r.light);
  PutPair(out, 6, r.sound);
  PutPair(out, 7, r.slider);
  return out;
}

void PicoBoardSim::onBytes(const std::string& bytes) {
  for (char b : bytes) {
    if (b != kRequest) continue;
    ++requests_;
    std::string frame = PicoBoardFrame(readings);
    if (answer == Answer::ShortFrame) frame.resize(10);
    // Index 11 is channel 4's low byte; with bit 7 set it looks like a high byte.
    if (answer == Answer::CorruptFrame) frame[11] = static_cast<char>(frame[11] | 0x80);
    if (pieces.empty())
      send(frame);
    else
      SendInPieces(frame);
  }
}

void PicoBoardSim::SendInPieces(const std::string& frame) {
  size_t at = 0;
  int delay = 0;
  for (size_t size : pieces) {
    if (at >= frame.size()) break;
    const std::string piece = frame.substr(at, size);
    at += size;
    // The piece is captured by value because the timer fires after this loop has returned.
    QTimer::singleShot(delay, this, [this, piece] { send(piece); });
    delay += kPieceGapMs;
  }
}

}  // namespace sim
