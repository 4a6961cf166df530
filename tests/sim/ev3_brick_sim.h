#pragma once
// An EV3 brick on a pseudo-terminal. It takes direct commands whole (length,
// message counter, command type, global and local allocation), runs their
// byte code with its own decoder of the parameter encodings and opcodes, and
// answers a command that wants a reply with the global bytes (type 0x02), or
// with type 0x04 when something in it failed, as the brick does.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/pty_device.h"

namespace sim {

class Ev3BrickSim : public PtyDevice {
 public:
  Ev3BrickSim();

  // --- What a test sets ---
  float battery = 7.9f;  // volts
  std::array<float, 4> siValue{};  // what INPUT_READSI gives per port (NaN allowed)
  std::array<std::string, 4> deviceName{"NONE", "NONE", "NONE", "NONE"};
  // Register bytes of an I2C device per port; a register nobody set reads 0.
  std::array<std::map<int, uint8_t>, 4> i2cRegisters;
  bool i2cFails = false;  // I2C transfers end in an error reply
  int i2cFailuresToCome = 0;  // the next this many I2C transfers end in an error reply
  int stepMs = 300;  // how long a step move keeps its motors busy
  int replyDelayMs = 0;  // a slow brick: every reply waits this long
  // By the first opcode of a command: its next reply waits this long, once
  // (an answer that comes after the program gave up waiting for it).
  std::map<int, int> lateOnceMs;
  // Runs as each whole command arrives, before the brick runs and answers
  // it: the program waits for the answer meanwhile.
  std::function<void(const std::string& frame)> onFrame;

  // --- What the brick was told ---
  struct Motor {
    int power = 0;
    bool running = false;
    int starts = 0, stops = 0;
  };
  std::array<Motor, 4> motors;
  struct Step {
    int motorBits, power, rampUp, constant, rampDown, brake;
  };
  std::vector<Step> steps;
  struct Tone {
    int hz, ms;
  };
  std::vector<Tone> tones;
  std::vector<std::string> soundFiles;
  std::vector<int> ledPatterns;
  int runScreens = 0, keepAlives = 0;
  std::array<int, 4> siReads{}, nameReads{};
  int batteryReads = 0, i2cTransfers = 0, busyPolls = 0;
  int commands = 0, errors = 0;  // direct commands run, and those that failed
  std::string lastError;  // why the last failed command failed
  // Every whole command as it came, one entry each.
  std::vector<std::string> frames;

  // True while a step move keeps a motor of these bits busy.
  bool Busy(int motorBits) const;

 protected:
  void onBytes(const std::string& bytes) override;

 private:
  void Run(const std::string& frame);
  void Reply(std::string bytes, int delayMs);

  std::string inbox_;
  std::array<std::chrono::steady_clock::time_point, 4> busyUntil_{};
  std::map<int, std::vector<uint8_t>> arrays_;
  int nextHandle_ = 1;
};

}  // namespace sim
