/*
 * Builds the text of one WeDo poll answer in a fixed order: readings, tilt lines, busy list,
 * status.
 */
#include "boards/usb/wedo_poll_answer.h"

#include "boards/shared/tilt_lines.h"

namespace WeDo {
namespace {

constexpr char kLf = '\n';

}  // namespace

std::string PollAnswer(const PollValues& values, const std::string& busy, const std::string& statusLine) {
  std::string out;
  out += "distance" + values.sValueDistance + kLf;
  out += "tilt" + values.sValueTilt + kLf;
  out += "sensorA" + values.sensorA + kLf;
  out += "sensorB" + values.sensorB + kLf;

  out += BoardsShared::TiltLines(values.sValueTilt);

  // An empty list leaves the line out altogether; " 4 17" gives "_busy 4 17".
  if (!busy.empty()) out += "_busy" + busy + kLf;
  out += statusLine + kLf;
  return out;
}

}  // namespace WeDo
