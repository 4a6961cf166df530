// The editor's requests to the two NXT boards: the poll answer, and the
// block commands that change the motor state or hand work to the senders.
#include <optional>

#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_motorcontrol.h"
#include "boards/mindstorms/command_queue.h"
#include "boards/mindstorms/direction_words.h"
#include "bridge/ComLink.h"
#include "bridge/MotorDelayThread.h"
#include "bridge/path_element.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace NXT {
namespace {

constexpr const char* kCrLf = "\r\n";

bool Is(const std::string& text, const char* word) { return platform::TextEquals(text, word); }

// "motor A".."motor C" choose one motor, "robot" motors A and B together
// (degree moves only); nullopt for any other word.
std::optional<int32_t> MotorOfWord(const std::string& word) {
  if (Is(word, "motor A")) return 0;
  if (Is(word, "motor B")) return 1;
  if (Is(word, "motor C")) return 2;
  if (Is(word, "robot")) return nxt::kRobotPort;
  return std::nullopt;
}

// The word's motor, or all three for a word that names none of them.
template <typename F>
void ForChosen(const std::string& motorWord, F&& act) {
  const auto one = MotorOfWord(motorWord);
  // "motor B" gives 1, so only i == 1 is acted on. An empty or unknown word acts on 0, 1 and 2,
  // and so does "robot", which here takes in motor C as well.
  for (size_t i = 0; i < 3; ++i)
    if (!one || *one == nxt::kRobotPort || static_cast<size_t>(*one) == i) act(i);
}

// Gives the zero-based port: "sensor3" becomes 2. Any word not listed, "sensor1" included, falls
// to port 0.
int32_t SensorPortOfWord(const std::string& word) {
  if (Is(word, "sensor2")) return 1;
  if (Is(word, "sensor3")) return 2;
  if (Is(word, "sensor4")) return 3;
  return 0;
}

// Answers from the stored state alone and sends the brick nothing, so the values are those of the
// last successful reads. Each sensor value goes out under two names, and the battery's millivolts
// lose any fraction in the cast.
void AppendPollAnswer(std::string& reply) {
  const auto line = [&reply](const std::string& name, const std::string& value) { reply += name + value + kCrLf; };
  for (size_t i = 0; i < 4; ++i) line("sensor" + std::to_string(i + 1) + " ", std::to_string(Sensor_Value[i]));
  line("battery ", std::to_string(static_cast<int32_t>(Battery)));
  for (size_t i = 0; i < 4; ++i) line("sensor/sensor" + std::to_string(i + 1) + " ", std::to_string(Sensor_Value[i]));
  line("I2C_Value ", std::to_string(I2C_Value));
  if (!App::sBusy.empty()) line("_busy", App::sBusy);
  if (ComLink::flgComPortLinkEstablished)
    line("_success ", Foreign::Foreign("NXT Connected"));
  else
    line("_problem ", Foreign::Foreign("Veltrix plugin not communicating with NXT"));
}

void SwitchChosen(const std::string& motorWord, bool on) {
  ForChosen(motorWord, [on](size_t i) {
    Motor_On[i] = on;
    Motor_HasChanged[i] = true;
  });
}

}  // namespace

// Element 1 of the path is the command and its arguments start at 2; an unknown command leaves the
// reply untouched. Motor commands change the stored state first and then queue one send, which
// covers the motors marked as changed.
void HandleScratch(std::string& reply, const std::vector<std::string>& rawPath) {
  // Nothing from the editor may split a queue field or start a line.
  std::vector<std::string> path;
  for (const std::string& element : rawPath) path.push_back(Mindstorms::CleanField(element));
  // Returns a reference into the cleaned copy, so path must not change after this point.
  const auto text = [&path](size_t index) -> const std::string& { return HandleScratch::PathElement(path, index); };
  // For words that are compared with the English names below; job ids, file names and numbers are
  // taken untranslated through text and number.
  const auto word = [&text](size_t index) { return Foreign::ForeignToEnglish(text(index)); };
  const auto number = [&text](size_t index) { return platform::ToInt32(text(index)); };
  const std::string command = text(1);

  if (Is(command, "poll")) {
    AppendPollAnswer(reply);
  } else if (Is(command, "reset_all")) {
    // The empty word names no motor, so all three are switched off; their power and direction stay
    // stored.
    SwitchChosen("", false);
    SendMotors();
  } else if (Is(command, "setupSensor")) {
    const int32_t port = SensorPortOfWord(word(2));
    const std::string name = word(3);
    OnLink([&] { NXT_SetupSensor(port, name); });
  } else if (Is(command, "playTone")) {
    SendTone(number(2), number(3));
  } else if (Is(command, "playSoundFile")) {
    SendPlaySoundFile(text(2));
  } else if (Is(command, "motorOnFor")) {
    // Past the limit of waiting blocks the block is answered and not run.
    if (!MotorDelayThread::HasRoom()) return;
    const std::string motorWord = word(3);
    // The motors are switched on and the command queued before the delay starts. The same motor
    // word goes to the delay thread, and StopTimedBlock chooses motors by the same rule, so an
    // equal word switches off the motors that were switched on here.
    SwitchChosen(motorWord, true);
    SendMotors();
    MotorDelayThread::Start(motorWord, MotorDelayThread::DelayOf(text(4)), text(2));
  } else if (Is(command, "motorOn")) {
    SwitchChosen(word(2), true);
    SendMotors();
  } else if (Is(command, "motorOff")) {
    SwitchChosen(word(2), false);
    SendMotors();
  } else if (Is(command, "startMotorPower")) {
    const int32_t power = number(3);
    ForChosen(word(2), [power](size_t i) {
      // Stored as given and limited only when sent. On/off is not touched, so a motor that is off
      // stays off and keeps the power for its next start.
      Motor_Power[i] = power;
      Motor_HasChanged[i] = true;
    });
    SendMotors();
  } else if (Is(command, "setMotorDirection")) {
    const std::string directionWord = word(3);
    ForChosen(word(2), [&directionWord](size_t i) {
      // Each motor's present direction is handed in, so the result is worked out per motor.
      Motor_Dir[i] = Mindstorms::MotorDirection(directionWord, Motor_Dir[i]);
      Motor_HasChanged[i] = true;
    });
    SendMotors();
  } else if (Is(command, "moveDegrees")) {
    // An unknown motor word means motor A here, not all three as in the switching commands,
    // because a move is queued for a single port value.
    const int32_t motor = MotorOfWord(word(3)).value_or(0);
    SendMotorControl_Steps(text(2), motor, Mindstorms::MoveDirection(word(4)), number(5));
  } else if (Is(command, "moveRobotDegrees")) {
    SendMotorControl_Steps(text(2), nxt::kRobotPort, Mindstorms::MoveDirection(word(3)), number(4));
  } else if (Is(command, "writeI2C")) {
    const int32_t port = number(2), address = number(3), reg = number(4), value = number(5);
    // The numbers go on unchecked; NXT_WriteI2C itself ignores a port outside 0 to 3.
    OnLink([=] { NXT_WriteI2C(port, address, reg, value); });
  } else if (Is(command, "readI2C")) {
    const int32_t port = number(2), address = number(3), reg = number(4);
    int32_t value = 255;
    OnLink([&] { value = NXT_ReadI2C(port, address, reg); });
    // Stored only after the exchange has ended, so a poll answered during the wait still reports
    // the previous reading. A failed read stores 255, which looks the same as a device that
    // returned 255.
    I2C_Value = value;
  }
}

void StopTimedBlock(const std::string& motorDescription) {
  SwitchChosen(motorDescription, false);
  SendMotors();
}

}  // namespace NXT
