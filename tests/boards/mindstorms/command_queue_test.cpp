// The Mindstorms boards' command queue fields.
#include "boards/mindstorms/command_queue.h"

#include <gtest/gtest.h>

namespace {

using namespace Mindstorms;
using namespace std::string_literals;

// Entries are fields laid end to end, numbers written as decimal text, each ended by a zero byte.
// The DQ calls take from the front, so they must ask in the order the fields were put on.
TEST(MindstormsQueue, EntryGoesOnAndComesOffFieldByField) {
  std::string queue =
      Qstr("Tone") + Qint(440) + Qint(500) + Qstr("MotorControl_Steps") + Qstr("7") + Qint(3) + Qint(-1) + Qint(90);
  // One literal per field, because "\0440" in a single literal would be read as the octal escape
  // \044 followed by 0. The s suffix keeps the zero bytes inside the string.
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
  // An empty queue gives "" and 0 and stays empty.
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
  // Zero bytes, carriage returns and line feeds are removed, so the whole name stays one field.
  EXPECT_EQ(DQstr(queue), "aMotorControl_Stepsx9");
  EXPECT_EQ(DQstr(queue), "Motors");
  EXPECT_TRUE(queue.empty());
}

TEST(MindstormsQueue, DroppingTheQueueGivesTheJobIdsOfItsMoves) {
  // Static, so the lambdas can use it without a capture.
  static std::vector<std::string> ran;
  // The number is how many fields follow the name; RunEntry takes that many and passes them on as
  // f.
  const QueueEntry kinds[] = {
      {"Tone", 2, [](const Fields& f) { ran.push_back("tone " + f[0]); }},
      {kStepsEntry, 4, [](const Fields& f) { ran.push_back("move " + f[0]); }},
  };
  // The first move is spelt in lower case and must still find its kind. "Unknown" has no fields,
  // so skipping its name leaves the next entry in step.
  const std::string queue = Qstr("motorcontrol_steps") + Qstr("4") + Qint(0) + Qint(1) + Qint(90) + Qstr("Unknown") +
                            Qstr("Tone") + Qint(440) + Qint(500) + Qstr(kStepsEntry) + Qstr("9") + Qint(1) + Qint(-1) +
                            Qint(30);
  std::string run = queue;
  while (!run.empty()) RunEntry(run, kinds);
  EXPECT_EQ(ran, (std::vector<std::string>{"move 4", "tone 440", "move 9"}));  // an unknown name alone is skipped

  std::string dropped = queue;
  // Gives the first field of each move in queue order; the tone's 440 is not among them.
  EXPECT_EQ(DropQueue(dropped, kinds), (std::vector<std::string>{"4", "9"}));
  EXPECT_TRUE(dropped.empty());
}

}  // namespace
