// A WeDo hub input report. The first two bytes set which ports are held by
// a running output and the ID they had; the rest is the report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boards/usb/wedo_input_report.h"
#include "boards/usb/wedo_poll_answer.h"

namespace {

WeDo::PortState Port(uint8_t setting) { return {(setting & 0x80) != 0, setting & 0x7F, int32_t(int8_t(setting << 1))}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view report(reinterpret_cast<const char*>(data) + 2, size - 2);
  const auto decoded = WeDo::DecodeInputReport(report, Port(data[0]), Port(data[1]));
  if (!decoded) return 0;
  WeDo::PollAnswer({decoded->found.sValueDistance, decoded->found.sValueTilt, decoded->sensorA, decoded->sensorB}, " A",
                   "_success Wedo Connected");
  return 0;
}
