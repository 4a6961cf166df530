/*
 * Talks to a device through a real serial port while the test pumps the event loop; a callback
 * gathers what arrives in got_, which each exchange clears before it writes.
 */
#include "sim/device_line.h"

#include "sim/hex.h"
#include "sim/test_app.h"

namespace sim {

DeviceLine::DeviceLine(const std::string& devicePath) {
  TestApp();
  port_.SetPortName(devicePath);
  port_.DataAvailable = [this] { got_ += port_.ReadAll(); };
  port_.Open();
}

std::string DeviceLine::Exchange(const std::string& bytes, size_t replyBytes, std::chrono::milliseconds limit,
                                 const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  // Leftovers of an earlier exchange would count towards replyBytes.
  got_.clear();
  port_.Write(bytes);
  pumpUntil([&] { return got_.size() >= replyBytes && (!done || done()); }, limit);
  pumpFor(20ms);
  return toHex(got_);
}

}  // namespace sim
