/*
 * Builds poll answers from four sensor texts, a busy text and a status, and checks the order of
 * their lines: readings, tilt flags, the busy line if there is one, and the status last.
 */
#include "boards/usb/wedo_poll_answer.h"

#include <gtest/gtest.h>

namespace {

using WeDo::PollAnswer;

// A value brings its own separator and is joined straight to its name, so "tilt" and " 0" give
// "tilt 0". An empty busy text adds no line.
TEST(WeDoPollAnswer, TenLinesEachEndingInLf) {
  EXPECT_EQ(PollAnswer({" 50", " 0", " \t0", " 0"}, "", "_success Wedo Connected"),
            "distance 50\n"
            "tilt 0\n"
            "sensorA \t0\n"
            "sensorB 0\n"
            "isTilted/any false\n"
            "isTilted/up false\n"
            "isTilted/down false\n"
            "isTilted/left false\n"
            "isTilted/right false\n"
            "_success Wedo Connected\n");
}

TEST(WeDoPollAnswer, BusyLineStandsBeforeTheStatus) {
  const std::string answer = PollAnswer({}, " 7 9", "_problem x");
  EXPECT_NE(answer.find("isTilted/right false\n_busy 7 9\n_problem x\n"), std::string::npos);
}

TEST(WeDoPollAnswer, TiltFlagsByClass) {
  const struct {
    const char* tilt;
    const char* flags;  // any, up, down, left, right
  } kCases[] = {
      {" 1", "true false true false false"},   {" 2", "true false false false true"},
      {" 3", "true true false false false"},   {" 4", "true false false true false"},
      {" 0", "false false false false false"}, {"", "false false false false false"},
      {" 7", "false false false false false"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tilt);
    const std::string answer = PollAnswer({"", c.tilt, "", ""}, "", "_success");
    std::string flags;
    for (const char* dir : {"any", "up", "down", "left", "right"}) {
      const std::string name = std::string("isTilted/") + dir + " ";
      const size_t at = answer.find(name);
      ASSERT_NE(at, std::string::npos) << name;
      if (!flags.empty()) flags += ' ';
      // The value runs from behind the name to the LF. For "isTilted/any true" the name takes 13
      // characters and the LF stands 17 after at, which leaves the 4 of "true".
      flags += answer.substr(at + name.size(), answer.find('\n', at) - at - name.size());
    }
    EXPECT_EQ(flags, c.flags);
  }
}

}  // namespace
