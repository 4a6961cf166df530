#pragma once
// A LEGO NXT brick on a pseudo-terminal, as its Bluetooth serial port shows
// it: telegrams with a two-byte length (low byte first), then the command
// type and the opcode. It decodes what the program sends with its own reader
// of that layout, keeps the brick's state (motors with running tacho counts,
// input ports, I2C devices on the ports) and answers every telegram that asks
// for a reply as the brick does, errors included. It also plays the on-brick
// program MotorControl22 once a STARTPROGRAM has started it: run and move
// messages in inbox 1, ready answers in outbox 0.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/pty_device.h"

namespace sim {

struct NxtSeen {
  uint8_t type = 0;  // 0x00 reply wanted, 0x80 none
  uint8_t opcode = 0;
  std::string params;  // the bytes after the opcode
  uint8_t status = 0;  // what the brick made of it (0: accepted)
  std::chrono::steady_clock::time_point at;  // when the whole telegram had arrived
};

struct NxtMotorState {
  int32_t power = 0;  // -100..100 as set
  uint8_t mode = 0;
  uint8_t regulation = 0;
  uint8_t runState = 0;
  bool running() const { return (mode & 0x01) && runState == 0x20 && power != 0; }
};

// A device on a port's I2C bus: registers by number, read from and written
// to by bus transactions that name its address.
struct NxtI2CDevice {
  uint8_t address = 0x02;
  std::map<uint8_t, uint8_t> registers;
  bool needs9V = false;  // the ultrasonic sensor stays dark on the plain low-speed supply
};

class NxtBrickSim : public PtyDevice {
 public:
  // Brick status bytes.
  static constexpr uint8_t kPending = 0x20, kMailboxEmpty = 0x40, kFileNotFound = 0xBD, kUnknownOpcode = 0xBE,
                           kBusError = 0xDD, kChannelNotReady = 0xE0, kNoProgram = 0xEC, kIllegalSize = 0xED,
                           kIllegalMailbox = 0xEE, kBadPort = 0xF0;

  // --- What a test sets ---
  std::array<int16_t, 4> scaled{};  // the scaled value GETINPUTVALUES reports per port
  uint16_t batteryMillivolts = 7400;
  bool hasMotorControl22 = true;  // the program file is on the brick
  int replyDelayMs = 0;  // every reply goes out this late
  int busPendingQueries = 1;  // LSGETSTATUS says "pending" this often after each LSWRITE
  int moveMsPerDegree = 1;  // how long a MotorControl22 move takes
  bool motorControlNeverReady = false;  // its moves never finish
  uint8_t refuseNextMessage = 0;  // a status: the next MESSAGEWRITE is refused with it, once
  // Called for each telegram the brick has taken, once its state has changed
  // and its reply (if any) has gone out, so a test can act at an exact point
  // of an exchange. It runs inside the brick's reading: it must not pump the
  // loop (post a timer for anything that does).
  std::function<void(const NxtSeen&)> onTelegram;

  void attachUltrasonic(int port, uint8_t distanceCm);
  void attachTemperature(int port, int8_t celsius);
  void attachCompass(int port, int heading);  // HiTechnic compass, 0..359
  NxtI2CDevice* device(int port);  // null without a device

  // --- What the brick saw and did ---
  const std::vector<NxtSeen>& telegrams() const { return seen_; }
  std::vector<NxtSeen> telegrams(uint8_t opcode) const;
  int count(uint8_t opcode) const;
  // Telegrams the brick refused (a device that does not answer on its bus is
  // no refusal), and frames it could not take apart.
  std::vector<NxtSeen> refused() const;
  int badFrames() const { return badFrames_; }
  const std::vector<std::pair<int, int>>& tones() const { return tones_; }  // Hz, ms
  const std::vector<std::string>& soundFiles() const { return soundFiles_; }
  const std::vector<std::string>& motorControlMessages() const { return messages_; }
  bool programRunning() const { return programRunning_; }
  NxtMotorState motor(int port) const { return motors_[static_cast<size_t>(port)]; }
  // Degrees turned since the start, signed; they advance while a motor runs.
  int32_t tachoCount(int port);
  std::pair<uint8_t, uint8_t> inputMode(int port) const { return inputModes_[static_cast<size_t>(port)]; }
  bool moveRunning(int port);

 protected:
  void onBytes(const std::string& bytes) override;

 private:
  struct Move {
    int64_t endMs = 0;
    bool active = false;
  };
  struct Bus {
    std::string readBack;  // bytes of the last read transaction
    int pending = 0;  // status queries still to answer "pending"
    uint8_t error = 0;  // status of the last transaction
  };

  void Take(const NxtSeen& t);
  uint8_t Carry(NxtSeen& t, std::string& returned);
  uint8_t MessageWrite(const std::string& p);
  void MotorControl(const std::string& message);
  uint8_t LsWrite(const std::string& p);
  void Reply(uint8_t opcode, uint8_t status, const std::string& returned);
  void Advance();
  void SetPower(int port, int32_t power, bool running);

  std::string rx_;
  std::vector<NxtSeen> seen_;
  int badFrames_ = 0;
  std::vector<std::pair<int, int>> tones_;
  std::vector<std::string> soundFiles_;
  std::vector<std::string> messages_;
  std::deque<std::string> outbox_;
  bool programRunning_ = false;
  std::array<NxtMotorState, 3> motors_{};
  std::array<double, 3> tacho_{};
  std::array<Move, 3> moves_{};
  int64_t lastAdvanceMs_ = -1;
  std::array<std::pair<uint8_t, uint8_t>, 4> inputModes_{};
  std::array<std::optional<NxtI2CDevice>, 4> devices_;
  std::array<Bus, 4> buses_{};
};

}  // namespace sim
