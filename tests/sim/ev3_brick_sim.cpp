/*
 * Cuts the incoming byte stream into length-prefixed commands and interprets the byte code in each
 * against the simulated motors, sensors, I2C registers and arrays. onBytes hands one whole frame
 * at a time to Run, which decodes parameters in order, records what was asked in the public fields
 * and builds the reply from the global bytes. Anything wrong in the code throws Failed, which ends
 * that command and turns its reply into an error. Variables last for one command, while arrays and
 * motor state carry over to later ones.
 */
#include "sim/ev3_brick_sim.h"

#include <QTimer>
#include <bit>
#include <stdexcept>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// Command types and reply types of the direct-command header.
constexpr uint8_t kWithReply = 0x00;  // 0x80: no reply, whatever happens
constexpr uint8_t kReplyOk = 0x02, kReplyError = 0x04;

// One parameter as the firmware's encoding tables lay it out.
struct Param {
  // LocalHandle is kept apart from Local so that store refuses to write through it, while handleOf
  // takes either.
  enum Kind { Constant, Local, Global, LocalHandle, Text } kind = Constant;
  int32_t value = 0;  // the constant, or the variable's byte offset
  std::string text;
};

// Thrown by the decoder and the opcode cases alike and caught once in Run, so no case has to
// report its own failure.
struct Failed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the byte code front to back. An instruction carries no length, so each case must fetch
// exactly its own parameters or the next opcode is read from the wrong place.
class Decoder {
 public:
  explicit Decoder(std::string code) : code_(std::move(code)) {}
  bool AtEnd() const { return at_ >= code_.size(); }
  uint8_t Byte() {
    if (AtEnd()) throw Failed("byte code ends inside an instruction");
    return static_cast<uint8_t>(code_[at_++]);
  }
  Param Next() {
    const uint8_t b = Byte();
    Param p;
    // Bit 0x40 marks a variable and 0x20 then picks global over local, so 0x61 is the global at
    // offset 1. For a constant 0x20 is the sign: 0x1F is 31, 0x3F is 63 - 64 = -1 and 0x20 is -32.
    if ((b & 0x80) == 0) {  // short form: one byte in all
      if (b & 0x40) {
        p.kind = (b & 0x20) ? Param::Global : Param::Local;
        p.value = b & 0x1F;
      } else {
        p.value = (b & 0x20) ? static_cast<int32_t>(b & 0x3F) - 64 : (b & 0x1F);
      }
      return p;
    }
    if (b == 0x84) {  // zero-terminated string constant
      p.kind = Param::Text;
      for (uint8_t c = Byte(); c != 0; c = Byte()) p.text += static_cast<char>(c);
      return p;
    }
    // The low three bits are a size code, not a byte count: 1, 2 and 3 mean one, two and four
    // bytes, low byte first and signed. 0x82 E8 03 gives 1000.
    const int size = b & 0x07;
    if (size < 1 || size > 3) throw Failed("unknown parameter prefix");
    if (size == 1) p.value = static_cast<int8_t>(Byte());
    if (size == 2) {
      // The two declarators are evaluated left to right, which guarantees that the low byte is
      // read first.
      const uint16_t lo = Byte(), hi = Byte();
      p.value = static_cast<int16_t>(lo | hi << 8);
    }
    if (size == 3) {
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
      p.value = static_cast<int32_t>(v);
    }
    // The variable bits match the short form, with 0x10 added for a handle. 0xE1 0x20 is the
    // global at offset 32, one past the short form's reach.
    if (b & 0x40) p.kind = (b & 0x20) ? Param::Global : (b & 0x10) ? Param::LocalHandle : Param::Local;
    return p;
  }

 private:
  std::string code_;
  size_t at_ = 0;
};

// Keeps the four output bits, so the loops over motors 0 to 3 cover whatever is left.
int MotorBits(int bits) { return bits & 0x0F; }

}  // namespace

Ev3BrickSim::Ev3BrickSim() = default;

// Compares end times with the clock, so a move ends by itself without a timer.
bool Ev3BrickSim::Busy(int motorBits) const {
  const auto now = Clock::now();
  for (int i = 0; i < 4; ++i)
    if ((motorBits >> i & 1) && busyUntil_[static_cast<size_t>(i)] > now) return true;
  return false;
}

void Ev3BrickSim::onBytes(const std::string& bytes) {
  inbox_ += bytes;
  while (inbox_.size() >= 2) {
    // The length does not count its own two bytes: 05 00 announces a frame of seven. One call can
    // bring part of a command or several of them.
    const size_t length = static_cast<uint8_t>(inbox_[0]) | static_cast<size_t>(static_cast<uint8_t>(inbox_[1])) << 8;
    if (inbox_.size() < 2 + length) return;  // the rest is still on its way
    // The prefix stays in the frame, so in Run the counter is at 2 and 3, the type at 4, the
    // allocation at 5 and 6 and the code from 7.
    const std::string frame = inbox_.substr(0, 2 + length);
    inbox_.erase(0, 2 + length);
    if (onFrame) onFrame(frame);
    Run(frame);
  }
}

void Ev3BrickSim::Reply(std::string bytes, int delayMs) {
  if (delayMs <= 0) return send(bytes);
  // Passing this as the context drops the pending reply if the simulator is destroyed first.
  QTimer::singleShot(delayMs, this, [this, bytes] { send(bytes); });
}

void Ev3BrickSim::Run(const std::string& frame) {
  frames.push_back(frame);
  ++commands;
  // Such a frame is recorded and counted but gets no reply at all.
  if (frame.size() < 7) {  // no room for counter, type and allocation
    ++errors;
    return;
  }
  const uint8_t type = static_cast<uint8_t>(frame[4]);
  const uint16_t allocation = static_cast<uint8_t>(frame[5]) | static_cast<uint16_t>(static_cast<uint8_t>(frame[6]))
                                                                   << 8;
  // The low ten bits size the globals and the upper six the locals: 0x0804 gives 4 global and 2
  // local bytes. Both start as zeros, so a global that nothing writes is answered as 0.
  std::vector<uint8_t> globals(allocation & 0x3FF), locals(allocation >> 10);

  // Writes a single byte and checks each one, so a wider value that runs over the end leaves its
  // first bytes written before it fails.
  const auto store = [&](const Param& dest, size_t at, uint8_t value) {
    std::vector<uint8_t>& area = dest.kind == Param::Global ? globals : locals;
    if (dest.kind != Param::Global && dest.kind != Param::Local) throw Failed("destination is no variable");
    const size_t where = static_cast<size_t>(dest.value) + at;
    if (dest.value < 0 || where >= area.size()) throw Failed("variable outside its area");
    area[where] = value;
  };
  // Sends the float's bits low byte first: 1.0 becomes 00 00 80 3F.
  const auto storeFloat = [&](const Param& dest, float v) {
    const auto bits = std::bit_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) store(dest, i, static_cast<uint8_t>(bits >> (8 * i)));
  };
  const auto constant = [](const Param& p) {
    if (p.kind != Param::Constant) throw Failed("a constant was expected");
    return p.value;
  };
  // The local area holds the handle as two bytes, low byte first, as CREATE8 stores it. The lookup
  // here lets the cases index arrays_ without creating an entry by accident.
  const auto handleOf = [&](const Param& p) {
    if (p.kind != Param::Local && p.kind != Param::LocalHandle) throw Failed("a handle variable was expected");
    const size_t at = static_cast<size_t>(p.value);
    if (p.value < 0 || at + 1 >= locals.size()) throw Failed("handle outside the local area");
    const int handle = locals[at] | locals[at + 1] << 8;
    if (!arrays_.count(handle)) throw Failed("no such array");
    return handle;
  };
  const auto port = [&](const Param& p) {
    const int32_t v = constant(p);
    if (v < 0 || v > 3) throw Failed("no such port");
    return static_cast<size_t>(v);
  };

  bool ok = true;
  // A failure skips the rest of the command, but the effects of the instructions before it remain.
  try {
    Decoder d(frame.substr(7));
    while (!d.AtEnd()) {
      const uint8_t op = d.Byte();
      switch (op) {
        case 0xA4: {  // OUTPUT_POWER layer, bits, power
          // The layer is not used, yet it must be read to keep the decoder in step.
          d.Next();
          const int bits = MotorBits(constant(d.Next()));
          // Parameters are fetched before any motor changes, so a broken instruction leaves the
          // motors as they were.
          const int power = constant(d.Next());
          for (size_t i = 0; i < 4; ++i)
            if (bits >> i & 1) motors[i].power = power;
          break;
        }
        case 0xA6: {  // OUTPUT_START layer, bits
          d.Next();
          const int bits = MotorBits(constant(d.Next()));
          for (size_t i = 0; i < 4; ++i)
            if (bits >> i & 1) {
              motors[i].running = true;
              ++motors[i].starts;
            }
          break;
        }
        case 0xA3: {  // OUTPUT_STOP layer, bits, brake
          d.Next();
          const int bits = MotorBits(constant(d.Next()));
          d.Next();
          for (size_t i = 0; i < 4; ++i)
            if (bits >> i & 1) {
              motors[i].running = false;
              ++motors[i].stops;
              // A stop also cuts a step move short: Busy is false for this motor straight away.
              busyUntil_[i] = {};
            }
          break;
        }
        case 0xAC: {  // OUTPUT_STEP_POWER layer, bits, power, ramp up, constant, ramp down, brake
          d.Next();
          Step s{};
          s.motorBits = MotorBits(constant(d.Next()));
          s.power = constant(d.Next());
          s.rampUp = constant(d.Next());
          s.constant = constant(d.Next());
          s.rampDown = constant(d.Next());
          s.brake = constant(d.Next());
          steps.push_back(s);
          // The move lasts stepMs whatever step counts were asked for, and it leaves running and
          // starts alone.
          for (size_t i = 0; i < 4; ++i)
            if (s.motorBits >> i & 1) busyUntil_[i] = Clock::now() + std::chrono::milliseconds(stepMs);
          break;
        }
        case 0xA9: {  // OUTPUT_TEST layer, bits, busy flag
          d.Next();
          const int bits = MotorBits(constant(d.Next()));
          ++busyPolls;
          store(d.Next(), 0, Busy(bits) ? 1 : 0);
          break;
        }
        case 0x94: {  // SOUND
          const int32_t sub = constant(d.Next());
          if (sub == 1) {  // TONE volume, frequency, duration
            d.Next();
            const int hz = constant(d.Next());
            const int ms = constant(d.Next());
            tones.push_back({hz, ms});
          } else if (sub == 2) {  // PLAY volume, name
            d.Next();
            const Param name = d.Next();
            if (name.kind != Param::Text) throw Failed("a file name must be a string");
            soundFiles.push_back(name.text);
          } else {
            throw Failed("unknown sound sub-code");
          }
          break;
        }
        case 0x82: {  // UI_WRITE
          const int32_t sub = constant(d.Next());
          if (sub == 27) {
            ledPatterns.push_back(constant(d.Next()));
          } else if (sub == 25) {
            ++runScreens;
          } else {
            throw Failed("unknown UI_WRITE sub-code");
          }
          break;
        }
        case 0x81: {  // UI_READ GET_VBATT
          if (constant(d.Next()) != 1) throw Failed("unknown UI_READ sub-code");
          ++batteryReads;
          storeFloat(d.Next(), battery);
          break;
        }
        case 0x90:  // KEEP_ALIVE minutes
          d.Next();
          ++keepAlives;
          break;
        case 0x9D: {  // INPUT_READSI layer, port, type, mode, value
          d.Next();
          const size_t p = port(d.Next());
          d.Next();
          d.Next();
          ++siReads[p];
          storeFloat(d.Next(), siValue[p]);
          break;
        }
        case 0x99: {  // INPUT_DEVICE
          const int32_t sub = constant(d.Next());
          if (sub == 21) {  // GET_NAME layer, port, length, text
            d.Next();
            const size_t p = port(d.Next());
            const int32_t length = constant(d.Next());
            const Param dest = d.Next();
            ++nameReads[p];
            // Writes exactly length bytes, the last one zero. "NONE" with length 6 gives N O N E 0
            // 0; with length 4 it is cut to N O N 0.
            for (int32_t i = 0; i < length; ++i) {
              const auto at = static_cast<size_t>(i);
              store(dest, at, at < deviceName[p].size() && i < length - 1 ? deviceName[p][at] : 0);
            }
          } else if (sub == 9) {  // SETUP layer, port, repeat, time, write length, write data, read length, read data
            d.Next();
            const size_t p = port(d.Next());
            d.Next();
            d.Next();
            const int32_t writeLength = constant(d.Next());
            const int write = handleOf(d.Next());
            const int32_t readLength = constant(d.Next());
            const int read = handleOf(d.Next());
            // Counted before the failure switches, so refused transfers are included. While
            // i2cFails is set, i2cFailuresToCome is not used up.
            ++i2cTransfers;
            if (i2cFails) throw Failed("the I2C device does not answer");
            if (i2cFailuresToCome > 0) {
              --i2cFailuresToCome;
              throw Failed("the I2C device did not answer this time");
            }
            const std::vector<uint8_t>& w = arrays_[write];
            if (writeLength < 2 || static_cast<size_t>(writeLength) > w.size()) throw Failed("short I2C write");
            // Byte 1 of the written array is the register to start at and the data follows; byte 0
            // is not looked at. With length 4 and bytes 02 41 05 06, register 0x41 becomes 5 and
            // 0x42 becomes 6. A length of 2 only selects the register.
            int reg = w[1];
            for (int32_t i = 2; i < writeLength; ++i) i2cRegisters[p][reg++] = w[static_cast<size_t>(i)];
            std::vector<uint8_t>& r = arrays_[read];
            // A negative length becomes huge in the cast and is refused here too.
            if (static_cast<size_t>(readLength) > r.size()) throw Failed("read buffer too small");
            // Reading starts again at the written register number, after the writes, so a transfer
            // can read back what it has just set.
            for (int32_t i = 0; i < readLength; ++i) r[static_cast<size_t>(i)] = i2cRegisters[p][w[1] + i];
          } else {
            throw Failed("unknown INPUT_DEVICE sub-code");
          }
          break;
        }
        case 0xC1: {  // ARRAY
          const int32_t sub = constant(d.Next());
          if (sub == 1) {  // CREATE8 size, handle
            const int32_t size = constant(d.Next());
            const Param dest = d.Next();
            // Numbers start at 1 and are not reused, so a local still holding zeros names no
            // array, nor does the handle of a deleted one.
            const int handle = nextHandle_++;
            arrays_[handle] = std::vector<uint8_t>(static_cast<size_t>(std::max(size, 0)));
            store(dest, 0, static_cast<uint8_t>(handle & 0xFF));
            store(dest, 1, static_cast<uint8_t>(handle >> 8));
          } else if (sub == 8) {  // INIT8 handle, index, count, values
            const int handle = handleOf(d.Next());
            const int32_t index = constant(d.Next());
            const int32_t count = constant(d.Next());
            std::vector<uint8_t>& a = arrays_[handle];
            for (int32_t i = 0; i < count; ++i) {
              // A negative index becomes a huge one in the cast, so the single comparison below
              // covers both ends. Values stored before the failing one stay in the array.
              const auto at = static_cast<size_t>(index + i);
              if (at >= a.size()) throw Failed("array index out of range");
              a[at] = static_cast<uint8_t>(constant(d.Next()));
            }
          } else if (sub == 0) {  // DELETE handle
            arrays_.erase(handleOf(d.Next()));
          } else {
            throw Failed("unknown ARRAY sub-code");
          }
          break;
        }
        case 0xC3: {  // ARRAY_READ handle, index, value
          const int handle = handleOf(d.Next());
          const auto index = static_cast<size_t>(constant(d.Next()));
          const Param dest = d.Next();
          if (index >= arrays_[handle].size()) throw Failed("array index out of range");
          store(dest, 0, arrays_[handle][index]);
          break;
        }
        default:
          // The number of parameters is unknown here, so there is no way to find the next
          // instruction.
          throw Failed("unknown opcode " + std::to_string(op));
      }
    }
  } catch (const Failed& e) {
    ok = false;
    lastError = e.what();
    ++errors;
  }

  if (type != kWithReply) return;
  std::string reply;
  // Counts the counter, the type and the globals but not itself: 4 globals give 7, which is 9
  // bytes sent. An error reply carries the globals at full length as well.
  const size_t length = 3 + globals.size();
  reply += static_cast<char>(length & 0xFF);
  reply += static_cast<char>(length >> 8);
  reply += frame[2];  // the message counter comes back
  reply += frame[3];
  reply += static_cast<char>(ok ? kReplyOk : kReplyError);
  for (uint8_t g : globals) reply += static_cast<char>(g);
  int delayMs = replyDelayMs;
  // Looked up by the first opcode only, and it replaces replyDelayMs for this reply. Commands
  // without a reply have returned by now, so they do not use up an entry.
  const auto late = frame.size() > 7 ? lateOnceMs.find(static_cast<uint8_t>(frame[7])) : lateOnceMs.end();
  if (late != lateOnceMs.end()) {
    delayMs = late->second;
    lateOnceMs.erase(late);
  }
  Reply(reply, delayMs);
}

}  // namespace sim
