#pragma once
// A PicoBoard on a pseudo-terminal: every request byte 0x01 is answered with
// one 18-byte frame of the sensor values a test has set, in the board's
// channel order 15, 0, 1, .., 7.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/pty_device.h"

namespace sim {

// Raw 10-bit readings, as the board's converter gives them.
struct PicoReadings {
  int32_t firmware = 4;
  int32_t resistanceA = 0, resistanceB = 0, resistanceC = 0, resistanceD = 0;
  int32_t button = 0, light = 0, sound = 0, slider = 0;
};

// The frame the board sends for these readings.
std::string PicoBoardFrame(const PicoReadings& r);

class PicoBoardSim : public PtyDevice {
 public:
  enum class Answer {
    Frame,  // a whole good frame
    ShortFrame,  // the first ten bytes only
    CorruptFrame,  // a whole frame whose sixth low byte has bit 7 set
  };

  PicoReadings readings;
  Answer answer = Answer::Frame;
  // When not empty, a frame goes out in pieces of these sizes, a few
  // milliseconds apart, as a USB serial chip may hand it over.
  std::vector<size_t> pieces;

  // Request bytes seen while answering (silence does not count them).
  int requests() const { return requests_; }

 protected:
  void onBytes(const std::string& bytes) override;

 private:
  void SendInPieces(const std::string& frame);

  int requests_ = 0;
};

}  // namespace sim
