#pragma once
// EV3 direct commands in memory: a header, then opcodes and their parameters
// in the firmware's parameter encoding. No port, no window: a value that does
// not fit its form is written cut to the form's width, as the brick would
// misread it, and recorded as the command's problem, so that the sender can
// say so once and send nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EV3 {

// An English message with its arguments, for Foreign::Foreign.
struct Ev3Problem {
  std::string text;
  std::vector<std::string> args;
};

class Ev3Bytecode {
 public:
  // A wider encoder hands a value that fits a narrower form to that form.
  bool AUTOMAKE_SMALLER = true;

  // Raw writers: low 8, 16 or 32 bits, low byte first.
  void Add_Byte(int32_t value);
  void AddOpCode(int32_t opcode) { Add_Byte(opcode); }
  void WORDToBytes(int32_t value) { Add_Word(value); }
  void Add_Quad(int32_t value);
  void LONGToBytes(int32_t value) { Add_Quad(value); }
  void Add_String(std::string_view text);

  // Constants, local and global variables, handles.
  void LC0(int32_t v);
  void LC1(int32_t v);
  void LC2(int32_t v);
  void LC4(int32_t v);
  void LCS(std::string_view text);
  void LV0(int32_t v);
  void LV1(int32_t v);
  void LV2(int32_t v);
  void LV4(int32_t v);
  void GV0(int32_t v);
  void GV1(int32_t v);
  void GV2(int32_t v);
  void GV4(int32_t v);
  void HND(int32_t v);
  void ATLV1(int32_t v);

  // Jumps inside the byte code; a label variable of 0 is neither placed nor
  // the target of a pending jump.
  void Label(int32_t& label);
  void GotoLabel(int32_t& label);

  // The first value that did not fit its form, or a command too short for
  // its length field; the bytes are written anyway.
  const std::optional<Ev3Problem>& Problem() const { return problem_; }

 protected:
  void Add_Word(int32_t value);
  void Add_Char(std::string_view text);
  void Note(Ev3Problem problem);
  void RangeProblem(const char* encoder, int32_t value);

  int32_t last = -1;  // index of the last byte written
  std::vector<uint8_t> msg = std::vector<uint8_t>(51);

 private:
  void Prefixed(uint8_t prefix, int bytes, int32_t v);
  std::optional<Ev3Problem> problem_;
};

// Header kinds of a direct command.
constexpr uint8_t kDirectCommandReply = 0x00;
constexpr uint8_t kDirectCommandNoReply = 0x80;

class Ev3Command : public Ev3Bytecode {
 public:
  // Length (filled in by Command), message counter 0, command type, and the
  // allocation word: global bytes in bits 0-9, local bytes in bits 10-15.
  void AddHeader(int32_t globalBytes, int32_t localBytes);
  void AddHeaderReply(int32_t globalBytes, int32_t localBytes);
  // The counter the brick copies into its reply, low byte first; after the
  // header only.
  void SetMessageCounter(uint16_t counter);
  // Fills in the length field and returns the bytes written so far.
  std::string Command();

 private:
  static constexpr size_t kCounterAt = 2;  // after the length field
  void Header(uint8_t type, int32_t globalBytes, int32_t localBytes);
  void Set_Length();
};

}  // namespace EV3
