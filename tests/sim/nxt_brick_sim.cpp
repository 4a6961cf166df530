/*
 * Plays the brick's end of the serial link: bytes are gathered until a telegram is whole, carried
 * out against the simulated state, recorded, answered if the sender asked for it, and then shown
 * to the test's hook. No timer drives the motors or the bus. Motor counts and finished moves are
 * brought up to date from the steady clock when a command or a query comes in, and a bus
 * transaction gets older by being asked about. Code that changes a motor's power must therefore
 * book the time already run at the old power first.
 */
#include "sim/nxt_brick_sim.h"

#include <QTimer>
#include <chrono>

namespace sim {
namespace {

constexpr uint8_t kDirect = 0x00;
constexpr uint8_t kNoReplyBit = 0x80;
constexpr uint8_t kReplyMarker = 0x02;
constexpr size_t kMaxTelegram = 64;
constexpr uint32_t kSleepLimitMs = 600000;
// Full power turns one degree per millisecond, which matches the default moveMsPerDegree of 1: a
// 360 degree move at power 100 lasts 360 ms and turns about 360 degrees.
constexpr double kDegreesPerSecondAtFullPower = 1000;
constexpr uint8_t kLowSpeed = 0x0A, kLowSpeed9V = 0x0B;
constexpr size_t kMessageData = 59;  // the data field of a MESSAGEREAD reply
constexpr size_t kBusData = 16;  // the data field of an LSREAD reply

// The brick's opcodes, as its documentation numbers them.
enum : uint8_t {
  kStartProgram = 0x00,
  kPlaySoundFile = 0x02,
  kPlayTone = 0x03,
  kSetOutputState = 0x04,
  kSetInputMode = 0x05,
  kGetInputValues = 0x07,
  kMessageWrite = 0x09,
  kGetBatteryLevel = 0x0B,
  kKeepAlive = 0x0D,
  kLsGetStatus = 0x0E,
  kLsWrite = 0x0F,
  kLsRead = 0x10,
  kMessageRead = 0x13,
};

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The cast keeps bytes from 0x80 up positive; as a signed char they would spoil the shifts and
// comparisons made with them.
uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Reads a fixed-width decimal field, -1 when a character in it is no digit. The caller must have
// checked that the field lies within the string.
int Digits(const std::string& s, size_t from, size_t count) {
  int v = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// A NUL-terminated name filling the rest of the parameters; nullopt when the
// terminator is missing or not last.
std::optional<std::string> NameAt(const std::string& p, size_t from) {
  if (p.size() <= from || p.back() != '\0') return std::nullopt;
  std::string name = p.substr(from, p.size() - from - 1);
  if (name.find('\0') != std::string::npos) return std::nullopt;
  return name;
}

}  // namespace

void NxtBrickSim::attachUltrasonic(int port, uint8_t distanceCm) {
  NxtI2CDevice d;
  d.address = 0x02;
  d.registers[0x42] = distanceCm;
  d.needs9V = true;
  devices_[static_cast<size_t>(port)] = d;
}

// The register holds the two's complement byte, so -5 degrees is stored as 0xFB.
void NxtBrickSim::attachTemperature(int port, int8_t celsius) {
  NxtI2CDevice d;
  d.address = 0x98;
  d.registers[0x00] = static_cast<uint8_t>(celsius);
  devices_[static_cast<size_t>(port)] = d;
}

// A heading up to 359 does not fit one byte, so it is split into half the heading and the
// remainder: 359 becomes 179 and 1.
void NxtBrickSim::attachCompass(int port, int heading) {
  NxtI2CDevice d;
  d.address = 0x02;
  d.registers[0x42] = static_cast<uint8_t>(heading / 2);
  d.registers[0x43] = static_cast<uint8_t>(heading % 2);
  devices_[static_cast<size_t>(port)] = d;
}

// Points at the brick's own copy, so a register changed through it is what the next bus
// transaction reads.
NxtI2CDevice* NxtBrickSim::device(int port) {
  auto& d = devices_[static_cast<size_t>(port)];
  return d ? &*d : nullptr;
}

std::vector<NxtSeen> NxtBrickSim::telegrams(uint8_t opcode) const {
  std::vector<NxtSeen> out;
  for (const NxtSeen& t : seen_)
    if (t.opcode == opcode) out.push_back(t);
  return out;
}

int NxtBrickSim::count(uint8_t opcode) const { return static_cast<int>(telegrams(opcode).size()); }

// "Pending" and "mailbox empty" are ordinary answers to a program that polls, so they are left out
// along with bus errors.
std::vector<NxtSeen> NxtBrickSim::refused() const {
  std::vector<NxtSeen> out;
  for (const NxtSeen& t : seen_)
    if (t.status != 0 && t.status != kPending && t.status != kMailboxEmpty && t.status != kBusError) out.push_back(t);
  return out;
}

int32_t NxtBrickSim::tachoCount(int port) {
  // Called for its side effect: a move whose time is up must stop its motor here, or the motor
  // would go on counting after this query.
  moveRunning(port);
  Advance();
  return static_cast<int32_t>(tacho_[static_cast<size_t>(port)]);
}

// A move ends when somebody asks about it after its time, not by itself at endMs. Port 3 stands
// for motors 0 and 1 together and is running while either of them is.
bool NxtBrickSim::moveRunning(int port) {
  if (port == 3) return moveRunning(0) || moveRunning(1);
  Move& m = moves_[static_cast<size_t>(port)];
  if (m.active && !motorControlNeverReady && NowMs() >= m.endMs) {
    Advance();
    m.active = false;
    SetPower(port, 0, false);
  }
  return m.active;
}

// One call may bring part of a telegram or several, so the loop takes whole ones and leaves the
// rest in rx_ for the next call. The length counts type and opcode but not its own two bytes: 02
// 00 00 0D has length 2, opcode 0x0D and no parameters, and four bytes are removed.
void NxtBrickSim::onBytes(const std::string& bytes) {
  rx_ += bytes;
  for (;;) {
    if (rx_.size() < 2) return;
    const size_t length = At(rx_, 0) | At(rx_, 1) << 8;
    if (length < 2 || length > kMaxTelegram) {
      // No telegram of this length exists; the brick loses the step.
      ++badFrames_;
      rx_.clear();
      return;
    }
    if (rx_.size() < 2 + length) return;
    NxtSeen t;
    t.at = std::chrono::steady_clock::now();
    t.type = At(rx_, 2);
    t.opcode = At(rx_, 3);
    t.params = rx_.substr(4, length - 2);
    rx_.erase(0, 2 + length);
    Take(t);
  }
}

// The telegram is recorded before the reply and the hook, so both find it in seen_ with its
// status. With a reply delay the hook runs while the reply is still waiting for its timer.
void NxtBrickSim::Take(const NxtSeen& telegram) {
  NxtSeen t = telegram;
  std::string returned;
  t.status = (t.type & ~kNoReplyBit) == kDirect ? Carry(t, returned) : kUnknownOpcode;
  seen_.push_back(t);
  if (!(t.type & kNoReplyBit)) Reply(t.opcode, t.status, returned);
  if (onTelegram) onTelegram(t);
}

// Returns the status byte and appends to out what follows it in the reply. Each case checks the
// parameter length before it reads a byte, then the port or mailbox before it uses it as an index.
uint8_t NxtBrickSim::Carry(NxtSeen& t, std::string& out) {
  const std::string& p = t.params;
  // Books the turning so far at the old power, before a case below can change it.
  Advance();
  switch (t.opcode) {
    case kStartProgram: {
      auto name = NameAt(p, 0);
      if (!name || name->size() > 19) return kIllegalSize;
      if (!hasMotorControl22 || *name != "MotorControl22.rxe") return kFileNotFound;
      programRunning_ = true;
      return 0;
    }
    case kPlaySoundFile: {
      auto name = NameAt(p, 1);
      if (!name || name->size() > 19) return kIllegalSize;
      soundFiles_.push_back(*name);
      return 0;
    }
    case kPlayTone:
      if (p.size() < 4) return kIllegalSize;
      tones_.emplace_back(At(p, 0) | At(p, 1) << 8, At(p, 2) | At(p, 3) << 8);
      return 0;
    case kSetOutputState: {
      // Power, mode, regulation, turn ratio, run state and a four-byte tacho
      // limit; the brick reads what it needs and ignores what follows.
      if (p.size() < 10) return kIllegalSize;
      const uint8_t port = At(p, 0);
      if (port > 2 && port != 0xFF) return kBadPort;
      for (int m = 0; m < 3; ++m) {
        if (port != 0xFF && port != m) continue;
        NxtMotorState& s = motors_[static_cast<size_t>(m)];
        // Power is a signed byte: 0x9C means -100.
        s.power = static_cast<int8_t>(At(p, 1));
        s.mode = At(p, 2);
        s.regulation = At(p, 3);
        s.runState = At(p, 5);
        // A direct motor command takes over from a MotorControl22 move; left active, the old move
        // would later cut the new power to 0.
        moves_[static_cast<size_t>(m)].active = false;
      }
      return 0;
    }
    case kSetInputMode: {
      if (p.size() < 3) return kIllegalSize;
      const uint8_t port = At(p, 0);
      if (port > 3) return kBadPort;
      inputModes_[port] = {At(p, 1), At(p, 2)};
      // A new sensor type drops whatever the last transaction on this port left behind, its error
      // included.
      buses_[port] = Bus{};
      return 0;
    }
    case kGetInputValues: {
      if (p.size() < 1) return kIllegalSize;
      const uint8_t port = At(p, 0);
      if (port > 3) return kBadPort;
      out += static_cast<char>(port);
      out += '\x01';  // valid
      out += '\0';  // not calibrated
      out += static_cast<char>(inputModes_[port].first);
      out += static_cast<char>(inputModes_[port].second);
      Put16(out, 0);  // raw
      Put16(out, 0);  // normalized
      Put16(out, static_cast<uint16_t>(scaled[port]));
      Put16(out, 0);  // calibrated
      return 0;
    }
    case kMessageWrite:
      return MessageWrite(p);
    case kGetBatteryLevel:
      Put16(out, batteryMillivolts);
      return 0;
    case kKeepAlive:
      // The 32-bit limit goes out low half first: 600000 is 0x000927C0, sent as C0 27 09 00.
      Put16(out, kSleepLimitMs & 0xFFFF);
      Put16(out, kSleepLimitMs >> 16);
      return 0;
    case kLsGetStatus: {
      if (p.size() < 1) return kIllegalSize;
      const uint8_t port = At(p, 0);
      if (port > 3) return kBadPort;
      Bus& bus = buses_[port];
      // Only these queries count the pending answers down; LSREAD does not. With busPendingQueries
      // at 1 the first query says pending and the second gives the byte count, or the error of the
      // transaction.
      if (bus.pending > 0) {
        --bus.pending;
        out += '\0';
        return kPending;
      }
      if (bus.error) return bus.error;
      out += static_cast<char>(bus.readBack.size());
      return 0;
    }
    case kLsWrite:
      return LsWrite(p);
    case kLsRead: {
      if (p.size() < 1) return kIllegalSize;
      const uint8_t port = At(p, 0);
      if (port > 3) return kBadPort;
      Bus& bus = buses_[port];
      if (bus.pending > 0) return kPending;
      if (bus.error) return bus.error;
      if (bus.readBack.empty()) return kBusError;
      out += static_cast<char>(bus.readBack.size());
      out += bus.readBack;
      out.resize(1 + kBusData, '\0');
      // The bytes can be fetched once; another LSREAD without a new transaction gets a bus error.
      bus.readBack.clear();
      return 0;
    }
    case kMessageRead: {
      if (p.size() < 3) return kIllegalSize;
      const uint8_t remote = At(p, 0), local = At(p, 1);
      if (remote > 19 || local > 9) return kIllegalMailbox;
      if (!programRunning_) return kNoProgram;
      out += static_cast<char>(local);
      if (remote != 0 || outbox_.empty()) {
        out.resize(2 + kMessageData, '\0');
        return kMailboxEmpty;
      }
      // A copy, because the pop below would destroy the string it came from.
      const std::string message = outbox_.front();
      if (At(p, 2)) outbox_.pop_front();
      // The size counts the terminating NUL, so the ready answer "21" is sent with size 3. The
      // data field is padded to its full 59 bytes whatever the message length.
      out += static_cast<char>(message.size() + 1);
      out += message;
      out.resize(2 + kMessageData, '\0');
      return 0;
    }
    default:
      return kUnknownOpcode;
  }
}

uint8_t NxtBrickSim::MessageWrite(const std::string& p) {
  if (p.size() < 3) return kIllegalSize;
  const uint8_t inbox = At(p, 0), size = At(p, 1);
  if (inbox > 9) return kIllegalMailbox;
  if (size == 0 || size > kMessageData || p.size() != 2u + size || p.back() != '\0') return kIllegalSize;
  // Checked after the layout, so a malformed message does not use up the refusal, and before the
  // program check, so it works with no program running.
  if (refuseNextMessage != 0) {
    const uint8_t status = refuseNextMessage;
    refuseNextMessage = 0;
    return status;
  }
  if (!programRunning_) return kNoProgram;
  // The message is handed on without its NUL. Messages for the other inboxes are accepted and have
  // no effect.
  if (inbox == 1) MotorControl(p.substr(2, size - 1u));
  return 0;
}

// MotorControl22's three messages; anything else it ignores.
void NxtBrickSim::MotorControl(const std::string& m) {
  messages_.push_back(m);
  // A ready query such as "32" queues "21" when motor 2 has finished its move and "20" while it is
  // still moving.
  if (m.size() == 2 && m[0] == '3') {
    const int port = Digits(m, 1, 1);
    if (port < 0 || port > 3) return;
    outbox_.push_back(std::string(1, m[1]) + (moveRunning(port) ? '0' : '1'));
    return;
  }
  // Twelve characters: kind, port, three digits of power, six digits of degrees, and a closing
  // digit. "120500003602" moves motor 2 at power 50 for 360 degrees.
  if (m.size() != 12) return;
  const int port = Digits(m, 1, 1), field = Digits(m, 2, 3);
  if (port < 0 || field < 0 || field > 200) return;
  // Reverse is coded above 100: 150 means -50.
  const int32_t power = field > 100 ? -(field - 100) : field;
  if (m[0] == '4' && m[11] == '1' && port <= 2) {
    moves_[static_cast<size_t>(port)].active = false;
    SetPower(port, power, power != 0);
  } else if (m[0] == '1' && m[11] == '2') {
    const int degrees = Digits(m, 5, 6);
    if (degrees < 0) return;
    for (int motor : port == 3 ? std::vector<int>{0, 1} : std::vector<int>{port}) {
      SetPower(motor, power, power != 0);
      moves_[static_cast<size_t>(motor)] = {NowMs() + int64_t(degrees) * moveMsPerDegree, true};
    }
  }
}

// Carries out the whole transaction at once and leaves the outcome in the port's Bus for
// LSGETSTATUS and LSREAD. The data starts with the device address and the register number.
// SETINPUTMODE must have chosen a low-speed type first.
uint8_t NxtBrickSim::LsWrite(const std::string& p) {
  if (p.size() < 3) return kIllegalSize;
  const uint8_t port = At(p, 0), txLength = At(p, 1), rxLength = At(p, 2);
  if (port > 3) return kBadPort;
  if (txLength < 1 || txLength > kBusData || rxLength > kBusData || p.size() != 3u + txLength) return kIllegalSize;
  const uint8_t type = inputModes_[port].first;
  if (type != kLowSpeed && type != kLowSpeed9V) return kChannelNotReady;
  Bus& bus = buses_[port];
  bus = Bus{};
  bus.pending = busPendingQueries;
  const std::string data = p.substr(3);
  auto& d = devices_[port];
  // A device answers only to its own address and only when powered.
  if (!d || d->address != At(data, 0) || (d->needs9V && type != kLowSpeed9V)) {
    // The write itself is still accepted; the program learns of the silent device from the status
    // query.
    bus.error = kBusError;
    return 0;
  }
  if (data.size() < 2) return 0;
  // One byte wide, so register numbers run on from 255 to 0. A register nobody set reads 0.
  uint8_t reg = At(data, 1);
  if (rxLength == 0) {
    for (size_t i = 2; i < data.size(); ++i) d->registers[reg++] = At(data, i);
  } else {
    for (uint8_t i = 0; i < rxLength; ++i) bus.readBack += static_cast<char>(d->registers[reg++]);
  }
  return 0;
}

void NxtBrickSim::Reply(uint8_t opcode, uint8_t status, const std::string& returned) {
  // A refused command gets marker, opcode and status only.
  const bool full = status == 0 || status == kPending || status == kMailboxEmpty;
  std::string telegram;
  telegram += static_cast<char>(kReplyMarker);
  telegram += static_cast<char>(opcode);
  telegram += static_cast<char>(status);
  if (full) telegram += returned;
  std::string frame;
  Put16(frame, static_cast<uint32_t>(telegram.size()));
  frame += telegram;
  if (replyDelayMs <= 0) {
    send(frame);
    return;
  }
  // The timer is tied to this object, so it does not fire once the brick is gone. The mode is
  // looked at again when it fires, since a test may have changed it during the delay.
  QTimer::singleShot(replyDelayMs, this, [this, frame] {
    if (mode() == Mode::Answer) send(frame);
  });
}

// Adds power times elapsed time for each running motor: power 50 for 200 ms gives 100 degrees. The
// first call only starts the clock. The counts are doubles so that fractions from short intervals
// add up.
void NxtBrickSim::Advance() {
  const int64_t now = NowMs();
  if (lastAdvanceMs_ >= 0) {
    const double seconds = double(now - lastAdvanceMs_) / 1000.0;
    for (size_t m = 0; m < 3; ++m)
      if (motors_[m].running()) tacho_[m] += motors_[m].power / 100.0 * kDegreesPerSecondAtFullPower * seconds;
  }
  lastAdvanceMs_ = now;
}

void NxtBrickSim::SetPower(int port, int32_t power, bool running) {
  Advance();
  NxtMotorState& s = motors_[static_cast<size_t>(port)];
  s.power = power;
  // These values of mode and run state are what NxtMotorState::running() tests for, together with
  // a power other than 0.
  s.mode = running ? 0x07 : 0x00;
  s.regulation = 0x01;
  s.runState = running ? 0x20 : 0x00;
}

}  // namespace sim
