#pragma once

#include <string_view>

// Where a board's packet code sends its bytes: the shared serial port, or
// later a BLE characteristic. Packet code never knows which.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be handed on (the link is down).
  virtual bool Send(std::string_view bytes) = 0;
};
