/*
 * Turns the word in path element 1 into calls on the robot's senders. An immediate command sends
 * its packet and is done; a timed one sends first, then gives MotorDelayThread an output name, the
 * job and the time, and StopTimedBlock later uses that output name to choose the packet that ends
 * it. Turning to a heading and the colour test need several packets with waits between them, so
 * they run as threads that look up the chosen board themselves.
 */
#include "boards/sphero/SpheroCommands.h"

#include <optional>

#include "boards/sphero/SpheroSenders.h"
#include "boards/sphero/SpheroThreads.h"
#include "bridge/path_element.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace SpheroCommands {
namespace {

using HandleScratch::PathElement;

struct Colour {
  const char* word;
  int32_t r, g, b;
};

constexpr Colour kColours[] = {
    {"off", 0, 0, 0},        {"red", 255, 0, 0},      {"green", 0, 255, 0},
    {"blue", 0, 0, 255},     {"orange", 255, 165, 0}, {"yellow", 255, 255, 0},
    {"purple", 128, 0, 128}, {"brown", 139, 69, 19},  {"white", 255, 255, 255},
};

// The menu word back in English first: the editor sends it in the
// interface language of the project.
std::optional<Colour> ColourOf(const std::string& menuWord) {
  const std::string word = Foreign::ForeignToEnglish(menuWord);
  for (const Colour& c : kColours)
    if (platform::TextEquals(word, c.word)) return c;
  // A word outside the table gives no colour, so callers send no RGB packet at all; "off" is in
  // the table and does send 0, 0, 0.
  return std::nullopt;
}

// The last two arguments are positions in the path, because the blocks order their elements
// differently: setRgbColorOnFor has the job at 2, the colour at 3 to 5 and the time at 6.
void TimedBlock(const char* output, const std::vector<std::string>& path, size_t jobAt, size_t secondsAt) {
  MotorDelayThread::Start(output, MotorDelayThread::DelayOf(PathElement(path, secondsAt)), PathElement(path, jobAt));
}

}  // namespace

bool Handle(const SpheroSenders& robot, const std::vector<std::string>& path) {
  const std::string& command = PathElement(path, 1);
  const auto number = [&](size_t index) { return platform::ToInt32(PathElement(path, index)); };
  const auto is = [&](const char* word) { return platform::TextEquals(command, word); };
  // Past the limit of waiting blocks a timed block is answered and not run.
  const auto timedAndFull = [&](const char* word) { return is(word) && !MotorDelayThread::HasRoom(); };

  // This test has to come before the branches that send: otherwise the robot would start to roll
  // or light up with no timed end to stop it.
  if (timedAndFull("setHeadingAndSpeedFor") || timedAndFull("setTailLightOnFor") || timedAndFull("setColorOnFor") ||
      timedAndFull("setRgbColorOnFor")) {
    return true;
  } else if (is("stopMoving")) {
    // This also sets LastSpeed to 0, which the next poll then reports.
    robot.SendHeadingAndSpeed(0, 0);
  } else if (is("setHeading")) {
    // The thread finds its robot through App::useBoard, not through the senders passed in here.
    SendHeading(number(2));
  } else if (is("setHeadingAndSpeed")) {
    robot.SendHeadingAndSpeed(number(2), number(3));
  } else if (is("setHeadingAndSpeedFor")) {
    // The job sits at element 2, so heading and speed are one place further on than in
    // setHeadingAndSpeed.
    robot.SendHeadingAndSpeed(number(3), number(4));
    TimedBlock("motor", path, 2, 5);
  } else if (is("setTailLightOnOrOff")) {
    // Any word other than on or off sends nothing, yet the block still counts as handled.
    const std::string word = Foreign::ForeignToEnglish(PathElement(path, 2));
    if (platform::TextEquals(word, "on")) robot.SendTailLedOn();
    if (platform::TextEquals(word, "off")) robot.SendTailLedOff();
  } else if (is("setTailLightOnFor")) {
    robot.SendTailLedOn();
    TimedBlock("tail", path, 2, 3);
  } else if (is("setColor")) {
    if (auto c = ColourOf(PathElement(path, 2))) robot.SendRgb(c->r, c->g, c->b);
  } else if (is("setColorOnFor")) {
    // An unknown colour still holds the block for its time.
    if (auto c = ColourOf(PathElement(path, 3))) robot.SendRgb(c->r, c->g, c->b);
    TimedBlock("color", path, 2, 4);
  } else if (is("setRgbColor")) {
    robot.SendRgb(number(2), number(3), number(4));
  } else if (is("setRgbColorOnFor")) {
    robot.SendRgb(number(3), number(4), number(5));
    TimedBlock("color", path, 2, 6);
  } else if (is("setMotionTimeout")) {
    // Milliseconds before the conversion, so that 2.5 s stays 2500 ms.
    robot.SendSetMotionTimeout(platform::ToInt32(platform::Val(PathElement(path, 2)) * 1000.0));
  } else {
    return false;
  }
  return true;
}

std::string PollLines(bool linked, const char* successText, const char* problemText) {
  constexpr const char* kCrLf = "\r\n";
  // The speed is the one brought into range, so a block that asked for 300 is reported as 255.
  std::string lines = "speed " + std::to_string(Sphero::LastSpeed) + kCrLf;
  if (!App::sBusy.empty()) lines += "_busy" + App::sBusy + kCrLf;
  if (linked) return lines + "_success " + Foreign::Foreign(successText) + kCrLf;
  return lines + "_problem " + Foreign::Foreign(problemText) + kCrLf;
}

// The names must stay the same as those Handle gives to TimedBlock, or an output would stay on
// after its time.
void StopTimedBlock(const SpheroSenders& robot, const std::string& motorDescription) {
  if (platform::TextEquals(motorDescription, "motor")) robot.SendHeadingAndSpeed(0, 0);
  if (platform::TextEquals(motorDescription, "tail")) robot.SendTailLedOff();
  if (platform::TextEquals(motorDescription, "color")) robot.SendRgb(0, 0, 0);
}

void SendHeading(int32_t heading) { std::make_shared<OllieHeadingThread>(heading, true)->Run(); }

void TestButton(const SpheroSenders& robot, int button) {
  constexpr int32_t kTestHeading = 90;
  if (button == 1) robot.SendTailLedOn();
  if (button == 2) robot.SendTailLedOff();
  if (button == 3) SendHeading(kTestHeading);
  if (button == 4) std::make_shared<OllieRGBThread>()->Run();
}

}  // namespace SpheroCommands
