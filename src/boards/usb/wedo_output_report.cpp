#include "boards/usb/wedo_output_report.h"

#include <algorithm>

#include "boards/usb/board_math.h"

namespace WeDo {

// The hub's lowest useful drive level is 17; power scales the rest up to 127.
constexpr int32_t kDriveOffset = 17;

uint8_t DriveByte(bool on, int32_t power, int32_t dir) {
  // Above 100 the byte would pass 127 and read as reverse on the hub.
  const int32_t bounded = std::min(power, kMaxPower);
  if (!on || bounded <= 0) return 0;
  const int32_t forward = BoardMath::Math_Floor(bounded * 1.1) + kDriveOffset;
  const uint8_t drive = static_cast<uint8_t>(forward);
  return dir < 0 ? static_cast<uint8_t>(256 - drive) : drive;
}

std::string OutputReport(uint8_t driveA, uint8_t driveB) {
  std::string report(kOutputReportSize, '\0');
  report[0] = static_cast<char>(kOutputReportHeader);
  report[1] = static_cast<char>(driveA);
  report[2] = static_cast<char>(driveB);
  return report;
}

}  // namespace WeDo
