#pragma once
// The WeDo board's answer to the editor's poll: LF line ends, its own status
// line last.
#include <string>

namespace WeDo {

struct PollValues {
  std::string sValueDistance, sValueTilt, sensorA, sensorB;
};

// busy: the busy list with its leading blanks, "" when no timed block runs.
// statusLine: "_success ..." or "_problem ..." without a line end.
std::string PollAnswer(const PollValues& values, const std::string& busy, const std::string& statusLine);

}  // namespace WeDo
