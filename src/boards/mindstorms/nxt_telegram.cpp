/*
 * Frames direct commands for the brick and takes its replies out of a receive buffer. The command
 * builders assemble a parameter string and hand it to Telegram, which puts length, type and opcode
 * in front; the type says whether a reply is wanted. The caller collects the received bytes,
 * TakeReply cuts one telegram at a time off their front, and ByteAt, U16At and S16At then read its
 * fields with a length check.
 */
#include "boards/mindstorms/nxt_telegram.h"

#include <algorithm>

#include "boards/mindstorms/byte_order.h"

namespace nxt {
namespace {

using Mindstorms::GetU16le;
using Mindstorms::PutU16le;

void PutU8(std::string& out, uint32_t v) { out += static_cast<char>(v & 0xFF); }

}  // namespace

std::string Telegram(uint8_t type, Opcode opcode, std::string_view parameters) {
  std::string out;
  // Counts the type and the opcode but not the two length bytes themselves: a keep-alive has no
  // parameters, so its length is 2 and the frame is four bytes long.
  PutU16le(out, static_cast<uint32_t>(2 + parameters.size()));
  PutU8(out, type);
  PutU8(out, opcode);
  out += parameters;
  return out;
}

std::string PlayTone(int32_t hz, int32_t ms, uint8_t type) {
  // Frequency in Hz and duration in ms, 16 bits each, low byte first.
  std::string p;
  PutU8(p, static_cast<uint32_t>(hz));
  // PutU8 keeps the low eight bits, so 440 Hz goes out as 0xB8 0x01, and a value above 65535 loses
  // its upper part.
  PutU8(p, static_cast<uint32_t>(hz / 256));
  PutU8(p, static_cast<uint32_t>(ms));
  PutU8(p, static_cast<uint32_t>(ms / 256));
  return Telegram(type, kPlayTone, p);
}

std::string KeepAlive() { return Telegram(kReplyWanted, kKeepAlive); }

std::string StartProgram(std::string_view fileName) {
  std::string p(fileName);
  p += '\0';
  return Telegram(kReplyWanted, kStartProgram, p);
}

std::string SetOutputState(uint8_t port, bool on, int32_t power, bool backwards) {
  constexpr uint8_t kMotorOn = 0x01, kBrake = 0x02, kRegulated = 0x04;
  constexpr uint8_t kRegulationMotorSpeed = 0x01;
  constexpr uint8_t kRunStateIdle = 0x00, kRunStateRunning = 0x20;
  const int32_t p = std::clamp<int32_t>(power, 0, 100);
  std::string params;
  PutU8(params, port);
  // A negative power goes out as two's complement in one byte: 75 backwards is 0xB5.
  PutU8(params, on ? static_cast<uint32_t>(backwards ? -p : p) : 0);
  PutU8(params, on ? kMotorOn | kBrake | kRegulated : 0);
  PutU8(params, kRegulationMotorSpeed);
  PutU8(params, 0);  // turn ratio
  PutU8(params, on ? kRunStateRunning : kRunStateIdle);
  params.append(5, '\0');  // tacho limit 0: run until told otherwise (five bytes, hence length 13)
  return Telegram(kNoReply, kSetOutputState, params);
}

std::string SetInputMode(uint8_t port, uint8_t sensorType, uint8_t sensorMode) {
  std::string p;
  PutU8(p, port);
  PutU8(p, sensorType);
  PutU8(p, sensorMode);
  return Telegram(kNoReply, kSetInputMode, p);
}

std::string GetInputValues(uint8_t port) { return Telegram(kReplyWanted, kGetInputValues, std::string(1, port)); }

std::string GetBatteryLevel() { return Telegram(kReplyWanted, kGetBatteryLevel); }

std::string MessageWrite(uint8_t inbox, std::string_view message) {
  std::string p;
  PutU8(p, inbox);
  // The count includes the terminating zero and has only one byte, so it holds for messages of up
  // to 254 characters.
  PutU8(p, static_cast<uint32_t>(message.size() + 1));
  p += message;
  p += '\0';
  return Telegram(kReplyWanted, kMessageWrite, p);
}

std::string MessageRead(uint8_t remoteInbox, uint8_t localInbox, bool remove) {
  std::string p;
  PutU8(p, remoteInbox);
  PutU8(p, localInbox);
  PutU8(p, remove ? 1 : 0);
  return Telegram(kReplyWanted, kMessageRead, p);
}

std::string PlaySoundFile(std::string_view name) {
  std::string p;
  PutU8(p, 0);  // loop flag: play once
  p += name;
  p += ".rso";
  p += '\0';
  return Telegram(kNoReply, kPlaySoundFile, p);
}

std::string LsWrite(uint8_t port, std::string_view bus, uint8_t readLength, uint8_t type) {
  std::string p;
  PutU8(p, port);
  PutU8(p, static_cast<uint32_t>(bus.size()));
  PutU8(p, readLength);
  p += bus;
  return Telegram(type, kLsWrite, p);
}

std::string LsGetStatus(uint8_t port) { return Telegram(kReplyWanted, kLsGetStatus, std::string(1, port)); }

std::string LsRead(uint8_t port) { return Telegram(kReplyWanted, kLsRead, std::string(1, port)); }

Take TakeReply(std::string& rx, Opcode opcode, std::string& reply) {
  if (rx.size() < 2) return Take::NeedMore;
  const size_t length = GetU16le(rx, 0);
  // The shortest reply is marker, opcode and status.
  if (length < 3 || length > kMaxTelegram) {
    // With a false length there is no telling where the next telegram begins, so all the buffered
    // bytes go.
    rx.clear();
    return Take::Bad;
  }
  // The buffer is left untouched, so a later call with more bytes starts again from the length.
  if (rx.size() < 2 + length) return Take::NeedMore;
  std::string telegram = rx.substr(0, 2 + length);
  // Taken off before the check below, so that a telegram answering something else cannot block the
  // reply behind it.
  rx.erase(0, 2 + length);
  if (static_cast<uint8_t>(telegram[2]) != kReplyMarker || static_cast<uint8_t>(telegram[3]) != opcode)
    return Take::Other;
  reply = std::move(telegram);
  return Take::Reply;
}

std::optional<uint8_t> ByteAt(std::string_view reply, size_t at) {
  if (at >= reply.size()) return std::nullopt;
  return static_cast<uint8_t>(reply[at]);
}

std::optional<uint16_t> U16At(std::string_view reply, size_t at) {
  // Written as a sum because size() - 1 would wrap around on an empty reply.
  if (at + 1 >= reply.size()) return std::nullopt;
  return GetU16le(reply, at);
}

std::optional<int16_t> S16At(std::string_view reply, size_t at) {
  auto v = U16At(reply, at);
  if (!v) return std::nullopt;
  return static_cast<int16_t>(*v);
}

}  // namespace nxt
