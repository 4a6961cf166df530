#pragma once
// The WeDo board's answer to the editor's poll: LF line ends, its own status
// line last.
#include <string>

namespace WeDo {

struct PollValues {
  std::string sValueDistance, sValueTilt, sensorA, sensorB;
};

// The five "isTilted/..." lines (any, up, down, left, right), each ending in
// LF, for a tilt text " 1" down, " 2" right, " 3" up or " 4" left; any other
// text tilts nowhere. The WeDo 2.0 hub answers with the same lines.
std::string TiltLines(const std::string& sValueTilt);

// busy: the busy list with its leading blanks, "" when no timed block runs.
// statusLine: "_success ..." or "_problem ..." without a line end.
std::string PollAnswer(const PollValues& values, const std::string& busy, const std::string& statusLine);

}  // namespace WeDo
