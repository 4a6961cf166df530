#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/serial_port.h"

namespace sim {

// The program's end of a pretend device's line, for tests of a simulator
// against bytes written by hand: the platform's serial port opened on the
// device's pty, collecting whatever comes back.
class DeviceLine {
 public:
  explicit DeviceLine(const std::string& devicePath);
  bool ok() const { return port_.IsOpen(); }

  void Write(const std::string& bytes) { port_.Write(bytes); }
  // Writes the bytes, waits until replyBytes came back and done() holds (or
  // the limit passed), then a little longer, so that an answer longer than
  // expected shows whole. Returns what came back, in hex.
  std::string Exchange(const std::string& bytes, size_t replyBytes, std::chrono::milliseconds limit,
                       const std::function<bool()>& done = {});

 private:
  platform::SerialPort port_;
  std::string got_;
};

}  // namespace sim
