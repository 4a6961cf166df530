// The editor's requests for the EV3: the poll answer, and block commands
// that change the motor state and queue device commands for the next tick.
#include <array>
#include <memory>

#include "boards/mindstorms/EV3.h"
#include "boards/mindstorms/ev3_direct_commands.h"
#include "boards/mindstorms/command_queue.h"
#include "boards/mindstorms/direction_words.h"
#include "bridge/path_element.h"
#include "bridge/ComLink.h"
#include "bridge/MotorDelayThread.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace EV3 {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kAll = -1;  // a word that picks every motor

// Rows are tried in order and the first match wins; a word in no row gives otherwise, so a lookup
// cannot fail and callers use the result unchecked.
template <size_t N>
struct WordTable {
  std::array<std::pair<const char*, int32_t>, N> rows;
  int32_t otherwise;
  int32_t operator()(const std::string& word) const {
    for (const auto& [name, value] : rows)
      if (platform::TextEquals(name, word)) return value;
    return otherwise;
  }
};

// A misspelt or unknown motor word falls back to all four motors, so motorOff with such a word
// stops everything.
const WordTable<5> kMotors{{{{"motor A", 0}, {"motor B", 1}, {"motor C", 2}, {"motor D", 3}, {"robot", kAll}}}, kAll};
// Unlike kMotors, an unknown word here means motor A, and the robot has a port value of its own,
// which Actual_SendMotorControl_Steps tests to pick the power.
const WordTable<5> kMovePorts{{{{"motor A", 0}, {"motor B", 1}, {"motor C", 2}, {"motor D", 3}, {"robot", kRobotPort}}},
                              0};
// Pulse and blink are two words for one pattern; an unknown colour switches the lamp off.
const WordTable<13> kLedPatterns{{{{"off", 0},
                                   {"green", 1},
                                   {"red", 2},
                                   {"orange", 3},
                                   {"green_flash", 4},
                                   {"red_flash", 5},
                                   {"orange_flash", 6},
                                   {"green_pulse", 7},
                                   {"green_blink", 7},
                                   {"red_pulse", 8},
                                   {"red_blink", 8},
                                   {"orange_pulse", 9},
                                   {"orange_blink", 9}}},
                                 0};
// The fallback keeps the port within 0 to 3, which matters because EV3_SetSensorStringToType
// indexes its arrays with it unchecked.
const WordTable<4> kSensorPorts{{{{"sensor1", 0}, {"sensor2", 1}, {"sensor3", 2}, {"sensor4", 3}}}, 0};

bool MeansBack(const std::string& direction) {
  for (const char* word : {"backwards", "reverse", "other way"})
    if (platform::TextEquals(direction, word)) return true;
  return false;
}

// Sets the picked motor, or all four, through change, and queues "Motors".
template <typename Change>
void ChangeMotors(const std::string& word, Change change) {
  const int32_t motor = kMotors(word);
  for (size_t i = 0; i < 4; ++i) {
    // kAll is tested before the cast, as -1 is no valid index. "motor C" gives 2, so only slot 2
    // is changed.
    if (motor != kAll && static_cast<size_t>(motor) != i) continue;
    change(i);
    // Without this flag Actual_SendMotorControl_Simple skips the motor. It clears the flag on
    // sending, so several changes made before a tick go out as one command with the final state.
    Motor_HasChanged[i] = true;
  }
  SendMotors();
}

void PollAnswer(std::string& reply) {
  // These are the values stored by the last tick; the brick is not asked here. Halves round up:
  // 2.5 is reported as 3 and -2.5 as -2.
  for (size_t i = 0; i < 4; ++i)
    reply += "sensor" + std::to_string(i + 1) + " " + std::to_string(Math_Round(Sensor_Value[i])) + kCrLf;
  if (!App::sBusy.empty()) reply += "_busy" + App::sBusy + kCrLf;
  if (ComLink::flgComPortLinkEstablished)
    reply += "_success " + Foreign::Foreign("EV3 Connected") + kCrLf;
  else
    reply += "_problem " + Foreign::Foreign("Veltrix plugin not communicating with EV3") + kCrLf;
}

}  // namespace

// Element 1 is the command and its arguments start at 2; commands that carry a job id have it
// there, which moves the rest up by one. Only poll writes to the reply, and an unknown command
// changes nothing.
void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  const auto at = [&](size_t i) -> const std::string& { return HandleScratch::PathElement(path, i); };
  // A field from the path enters the queue without NUL, CR or LF.
  const auto field = [&](size_t i) { return Mindstorms::CleanField(at(i)); };
  // The tables hold English words only, so translated ones must be turned back before the lookup.
  const auto word = [&](size_t i) { return Foreign::ForeignToEnglish(at(i)); };
  const auto number = [&](size_t i) { return platform::ToInt32(at(i)); };
  const std::string& command = at(1);
  const auto is = [&](const char* name) { return platform::TextEquals(command, name); };

  if (is("poll")) {
    PollAnswer(reply);
  } else if (is("reset_all")) {
    // Power and direction keep their values; only the on state is reset.
    ChangeMotors("", [](size_t i) { Motor_On[i] = false; });
  } else if (is("showRunScreen")) {
    SendMindstormsRunScreen();
  } else if (is("setupSensor")) {
    EV3_SetSensorStringToType(kSensorPorts(word(2)), word(3));
  } else if (is("ledColour") || is("ledColor")) {
    SendLEDColour(kLedPatterns(word(2)));
  } else if (is("ledColourOnFor") || is("ledColorOnFor")) {
    // Past the limit of waiting blocks the block is answered and not run.
    if (!MotorDelayThread::HasRoom()) return;
    SendLEDColour(kLedPatterns(word(3)));
    // "LED" is the description by which StopTimedBlock tells the lamp from a motor.
    MotorDelayThread::Start("LED", MotorDelayThread::DelayOf(at(4)), field(2));
  } else if (is("playTone")) {
    SendTone(number(2), number(3));
  } else if (is("playSoundFile")) {
    SendPlaySoundFile(field(2));
  } else if (is("motorOnFor")) {
    // Tested before the motor is switched on: a motor started without a delay thread would have
    // nothing to stop it.
    if (!MotorDelayThread::HasRoom()) return;
    const std::string motor = word(3);
    ChangeMotors(motor, [](size_t i) { Motor_On[i] = true; });
    MotorDelayThread::Start(motor, MotorDelayThread::DelayOf(at(4)), field(2));
  } else if (is("motorOn")) {
    ChangeMotors(word(2), [](size_t i) { Motor_On[i] = true; });
  } else if (is("motorOff")) {
    ChangeMotors(word(2), [](size_t i) { Motor_On[i] = false; });
  } else if (is("startMotorPower")) {
    // Does not start a motor that is off. Degree moves use the stored power too, motor A's for the
    // robot.
    const int32_t power = number(3);
    ChangeMotors(word(2), [power](size_t i) { Motor_Power[i] = power; });
  } else if (is("setMotorDirection")) {
    const std::string direction = word(3);
    ChangeMotors(word(2),
                 [&direction](size_t i) { Motor_Dir[i] = Mindstorms::MotorDirection(direction, Motor_Dir[i]); });
  } else if (is("moveDegrees")) {
    const int32_t port = kMovePorts(word(3));
    const std::string direction = word(4);
    int32_t code = Mindstorms::MoveDirection(direction);
    // Code 0 is straight back for the robot, and forwards for one motor:
    // the words that mean back run one motor backwards, as on the NXT.
    if (port != kRobotPort && MeansBack(direction)) code = -1;
    // For "motor B", "reverse" and 90 this queues port 1, code -1 and 90 degrees.
    SendMotorControl_Steps(field(2), port, code, number(5));
  } else if (is("moveRobotDegrees")) {
    SendMotorControl_Steps(field(2), kRobotPort, Mindstorms::MoveDirection(word(3)), number(4));
  }
}

void StopTimedBlock(const std::string& motorDescription) {
  if (!platform::TextEquals(motorDescription, "LED"))
    return ChangeMotors(motorDescription, [](size_t i) { Motor_On[i] = false; });
  SendLEDColour(0);
  // Flags no motor itself, so only changes still unsent go out with it.
  SendMotors();
}

void TestButton(int button) {
  if (button == 1 || button == 2) {
    // The move reads this power when the queue is run, not now, and the setting remains
    // afterwards.
    Motor_Power[0] = 100;
    Motor_Dir[0] = button == 1 ? 1 : -1;
    SendMotorControl_Steps("0", 0, Motor_Dir[0], 360);
  } else if (button == 3) {
    SendLEDColour(6);
  } else if (button == 4) {
    SendLEDColour(1);
    SendTone(500, 250);
  }
}

}  // namespace EV3
