/*
 * Assembles an EV3 command byte by byte in one growing buffer, with last as the index of the
 * newest byte. The encoders check a value's range, write a prefix and the value through Add_Byte,
 * and record the first misfit without stopping. Labels and jumps use last as their position, so it
 * also serves as the write cursor when an earlier jump is patched. A command starts with its
 * header, takes its opcodes and parameters in order, and gets its length when Command copies the
 * bytes out.
 */
#include "boards/mindstorms/ev3_bytecode.h"

namespace EV3 {
namespace {

constexpr int32_t kShortLimit = 31;  // six-bit constants and five-bit indices
constexpr int32_t kByteLimit = 127;
constexpr int32_t kWordLimit = 32767;

// The range is symmetric, so -32, -128 and -32768 count as too big for their width and go to the
// next wider form.
bool Within(int32_t v, int32_t limit) { return v >= -limit && v <= limit; }

// Parameter prefixes: long form, variable, global, handle; size code in bits 0-2.
constexpr uint8_t kLocalShort = 0x40;
constexpr uint8_t kGlobalShort = 0x60;
constexpr uint8_t kHandleShort = 0x10;
constexpr uint8_t kConstant1 = 0x81, kConstant2 = 0x82, kConstant4 = 0x83, kConstantString = 0x84;
constexpr uint8_t kLocal1 = 0xC1, kLocal2 = 0xC2, kLocal4 = 0xC3;
constexpr uint8_t kGlobal1 = 0xE1, kGlobal2 = 0xE2, kGlobal4 = 0xE3;
constexpr uint8_t kHandleLocal1 = 0xD1;
// The low three bits of a prefix: 0x82 & 0x07 is 2, which means that two value bytes follow. Label
// tells the width of a placeholder by it.
constexpr uint8_t kSizeCodeWord = 2;

// The brick reads a string parameter up to its first zero byte, and its
// file and text names are plain ASCII.
bool StringByteFits(unsigned char c) { return c >= 1 && c <= 127; }

}  // namespace

void Ev3Bytecode::Add_Byte(int32_t value) {
  ++last;
  // Grows with 51 bytes to spare: writing index 51 makes the size 102. The buffer's size is
  // therefore not the command's length; only last tells that.
  if (static_cast<size_t>(last) >= msg.size()) msg.resize(static_cast<size_t>(last) + 51);
  msg[static_cast<size_t>(last)] = static_cast<uint8_t>(value & 0xFF);
}

void Ev3Bytecode::Add_Word(int32_t value) {
  Add_Byte(value & 0xFF);
  Add_Byte((value >> 8) & 0xFF);
}

void Ev3Bytecode::Add_Quad(int32_t value) {
  Add_Word(value & 0xFFFF);
  Add_Word((value >> 16) & 0xFFFF);
}

void Ev3Bytecode::Add_Char(std::string_view text) {
  for (char c : text) Add_Byte(static_cast<unsigned char>(c));
}

void Ev3Bytecode::Add_String(std::string_view text) {
  Add_Char(text);
  Add_Byte(0);
}

void Ev3Bytecode::Note(Ev3Problem problem) {
  // The first problem stays; later ones are dropped, as they may only follow from it.
  if (!problem_) problem_ = std::move(problem);
}

void Ev3Bytecode::RangeProblem(const char* encoder, int32_t value) {
  Note({"Invalid Ev3Command.%1(%2)", {encoder, std::to_string(value)}});
}

// The prefix tells the brick how many value bytes follow, so bytes must match its size code.
void Ev3Bytecode::Prefixed(uint8_t prefix, int bytes, int32_t v) {
  Add_Byte(prefix);
  if (bytes == 1) Add_Byte(v);
  if (bytes == 2) Add_Word(v);
  if (bytes == 4) Add_Quad(v);
}

void Ev3Bytecode::LC0(int32_t v) {
  if (!Within(v, kShortLimit)) RangeProblem("LC0", v);
  // The value sits in the low six bits with no prefix: 5 becomes 0x05 and -1 becomes 0x3F.
  Add_Byte(v & 0x3F);
}

void Ev3Bytecode::LC1(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kShortLimit)) return LC0(v);
  if (!Within(v, kByteLimit)) RangeProblem("LC1", v);
  Prefixed(kConstant1, 1, v);
}

void Ev3Bytecode::LC2(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kByteLimit)) return LC1(v);
  if (!Within(v, kWordLimit)) RangeProblem("LC2", v);
  Prefixed(kConstant2, 2, v);
}

void Ev3Bytecode::LC4(int32_t v) {
  // Narrowing goes down one form at a time: 5 passes through LC2 and LC1 to LC0 and takes one
  // byte, while 200 stops at LC2 as 82 C8 00.
  if (AUTOMAKE_SMALLER && Within(v, kWordLimit)) return LC2(v);
  Prefixed(kConstant4, 4, v);
}

void Ev3Bytecode::LCS(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // A misfit character is recorded by its code, and the text is still written whole.
    if (!StringByteFits(code)) RangeProblem("LCS", code);
  }
  Add_Byte(kConstantString);
  Add_String(text);
}

void Ev3Bytecode::LV0(int32_t v) {
  if (!Within(v, kShortLimit)) RangeProblem("LV0", v);
  // The index shares the byte with the prefix, so LV0(4) writes 0x44.
  Add_Byte(kLocalShort + (v & 0x1F));
}

void Ev3Bytecode::LV1(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kShortLimit)) return LV0(v);
  if (!Within(v, kByteLimit)) RangeProblem("LV1", v);
  Prefixed(kLocal1, 1, v);
}

void Ev3Bytecode::LV2(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kByteLimit)) return LV1(v);
  if (!Within(v, kWordLimit)) RangeProblem("LV2", v);
  Prefixed(kLocal2, 2, v);
}

void Ev3Bytecode::LV4(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kWordLimit)) return LV2(v);
  Prefixed(kLocal4, 4, v);
}

void Ev3Bytecode::GV0(int32_t v) {
  if (!Within(v, kShortLimit)) RangeProblem("GV0", v);
  Add_Byte(kGlobalShort + (v & 0x1F));
}

void Ev3Bytecode::GV1(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kShortLimit)) return GV0(v);
  if (!Within(v, kByteLimit)) RangeProblem("GV1", v);
  Prefixed(kGlobal1, 1, v);
}

void Ev3Bytecode::GV2(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kByteLimit)) return GV1(v);
  if (!Within(v, kWordLimit)) RangeProblem("GV2", v);
  Prefixed(kGlobal2, 2, v);
}

void Ev3Bytecode::GV4(int32_t v) {
  if (AUTOMAKE_SMALLER && Within(v, kWordLimit)) return GV2(v);
  Prefixed(kGlobal4, 4, v);
}

void Ev3Bytecode::HND(int32_t v) { Add_Byte(kHandleShort + (v & 0x0F)); }

// There is no shorter form to fall back to, so this takes two bytes whatever AUTOMAKE_SMALLER
// says.
void Ev3Bytecode::ATLV1(int32_t v) {
  if (!Within(v, kByteLimit)) RangeProblem("ATLV1", v);
  Prefixed(kHandleLocal1, 1, v);
}

void Ev3Bytecode::GotoLabel(int32_t& label) {
  if (label == 0) {
    // Ahead: a 2-byte placeholder, patched by Label.
    label = last;
    Add_Byte(kConstant2);
    Add_Word(0);
    return;
  }
  // Back: the offset's own size changes the offset, so settle the size first.
  int size = 0, previous = -1;
  // The offset counts from the end of the parameter. With label 10 and last 41 the passes give -31
  // (size 1), -32 (size 2) and -33 (size 2), so -33 is written in two bytes. A larger size only
  // moves the offset further down, so the size never shrinks and the loop ends.
  for (;;) {
    const int32_t offset = label - (last + size);
    size = offset >= -kShortLimit ? 1 : offset >= -kByteLimit ? 2 : offset >= -kWordLimit ? 3 : 5;
    if (size == previous) break;
    previous = size;
  }
  const int32_t offset = label - (last + size);
  // The settled offset is too big for the next smaller form, so the encoder does not narrow it and
  // writes exactly the size counted on.
  if (size == 1) LC0(offset);
  if (size == 2) LC1(offset);
  if (size == 3) LC2(offset);
  if (size == 5) LC4(offset);
}

void Ev3Bytecode::Label(int32_t& label) {
  if (label == 0) {
    label = last;
    return;
  }
  const int32_t position = last;
  // Moves the write cursor onto the placeholder's prefix, so that the next bytes overwrite its
  // value. With label 10 and last 20 the prefix is at 11 and the value at 12 and 13; the offset 20
  // - 10 - 3 = 7 leads from 13 to the next byte to be written, 21.
  last = label + 1;
  if ((msg[static_cast<size_t>(label) + 1] & 0x07) == kSizeCodeWord)
    Add_Word(position - label - 3);
  else
    Add_Quad(position - label - 5);
  // Back to the end, or the following opcodes would overwrite those after the jump.
  last = position;
}

void Ev3Command::Header(uint8_t type, int32_t globalBytes, int32_t localBytes) {
  Add_Word(0);  // length, filled in by Command
  Add_Word(0);  // message counter
  Add_Byte(type);
  // AddHeaderReply(2, 6) gives 2 + 6 * 1024 = 0x1802, sent as 02 18. More than 1023 global bytes
  // would spill into the local count.
  Add_Word(globalBytes + localBytes * 1024);
}

void Ev3Command::AddHeader(int32_t globalBytes, int32_t localBytes) {
  Header(kDirectCommandNoReply, globalBytes, localBytes);
}

void Ev3Command::AddHeaderReply(int32_t globalBytes, int32_t localBytes) {
  Header(kDirectCommandReply, globalBytes, localBytes);
}

void Ev3Command::SetMessageCounter(uint16_t counter) {
  if (last < static_cast<int32_t>(kCounterAt + 1)) return;  // no header yet
  msg[kCounterAt] = static_cast<uint8_t>(counter & 0xFF);
  msg[kCounterAt + 1] = static_cast<uint8_t>(counter >> 8);
}

void Ev3Command::Set_Length() {
  if (last < 1) {
    Note({"Invalid packet at %1", {"Ev3Command.Set_Length"}});
    return;
  }
  // The total is last + 1, less the two length bytes: a bare header of 7 bytes has last 6 and
  // length 5.
  const int32_t n = last - 1;  // the bytes after the length field
  msg[0] = static_cast<uint8_t>(n & 0xFF);
  msg[1] = static_cast<uint8_t>((n >> 8) & 0xFF);
}

std::string Ev3Command::Command() {
  Set_Length();
  // Copies only the written bytes, not the spare zeros behind them. It is a copy, so a counter set
  // afterwards needs a new call.
  return std::string(msg.begin(), msg.begin() + (last + 1));
}

}  // namespace EV3
