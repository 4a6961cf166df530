// The Mindstorms boards' command queue fields.
#include "boards/mindstorms/command_queue.h"

#include <gtest/gtest.h>

namespace {

using namespace Mindstorms;
using namespace std::string_literals;

TEST(MindstormsQueue, EntryGoesOnAndComesOffFieldByField) {
  std::string queue =
      Qstr("Tone") + Qint(440) + Qint(500) + Qstr("MotorControl_Steps") + Qstr("7") + Qint(3) + Qint(-1) + Qint(90);
  const std::string tone =
      "Tone\0"s
      "440\0"s
      "500\0"s;
  EXPECT_EQ(queue.substr(0, tone.size()), tone);
  EXPECT_EQ(DQstr(queue), "Tone");
  EXPECT_EQ(DQint(queue), 440);
  EXPECT_EQ(DQint(queue), 500);
  EXPECT_EQ(DQstr(queue), "MotorControl_Steps");
  EXPECT_EQ(DQstr(queue), "7");
  EXPECT_EQ(DQint(queue), 3);
  EXPECT_EQ(DQint(queue), -1);
  EXPECT_EQ(DQint(queue), 90);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(DQstr(queue), "");
  EXPECT_EQ(DQint(queue), 0);
  EXPECT_TRUE(queue.empty());
}

TEST(MindstormsQueue, TextFromTheEditorCannotForgeFieldsOrLines) {
  // "%00" in a sound-file name would otherwise end the field and start a
  // new entry with a port of its choosing.
  std::string queue = Qstr("PlaySoundFile") +
                      Qstr(
                          "a\0MotorControl_Steps\0x\0"s
                          "9\r\n") +
                      Qstr("Motors");
  EXPECT_EQ(DQstr(queue), "PlaySoundFile");
  EXPECT_EQ(DQstr(queue), "aMotorControl_Stepsx9");
  EXPECT_EQ(DQstr(queue), "Motors");
  EXPECT_TRUE(queue.empty());
}

}  // namespace
