#pragma once
// The NXT brick's direct commands as they travel over its Bluetooth serial
// port: a two-byte length (low byte first) of the telegram that follows, then
// the command type, the opcode and its parameters. Replies come in the same
// frame with the reply marker, the opcode answered and a status byte.
// Offsets into a reply count from its first length byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nxt {

constexpr uint8_t kReplyWanted = 0x00;
constexpr uint8_t kNoReply = 0x80;
constexpr uint8_t kReplyMarker = 0x02;
// The brick's largest telegram (a MESSAGEREAD reply); a length above it is
// no telegram of the brick's.
constexpr size_t kMaxTelegram = 64;

enum Opcode : uint8_t {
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

// Status bytes the module acts on.
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusPending = 0x20;  // an I2C transaction is still running

// A file name on the brick holds at most 15 characters before its extension.
constexpr size_t kMaxFileName = 15;

// The whole frame: length prefix, type, opcode, parameters.
std::string Telegram(uint8_t type, Opcode opcode, std::string_view parameters = {});

std::string PlayTone(int32_t hz, int32_t ms, uint8_t type);
std::string KeepAlive();
std::string StartProgram(std::string_view fileName);  // NUL-terminated on the wire
// SETOUTPUTSTATE, regulated motor speed, no tacho limit. Power is limited to
// 0..100 here; backwards sends its negative.
std::string SetOutputState(uint8_t port, bool on, int32_t power, bool backwards);
std::string SetInputMode(uint8_t port, uint8_t sensorType, uint8_t sensorMode);
std::string GetInputValues(uint8_t port);
std::string GetBatteryLevel();
// The message's characters and a terminating zero, into the brick's inbox.
std::string MessageWrite(uint8_t inbox, std::string_view message);
std::string MessageRead(uint8_t remoteInbox, uint8_t localInbox, bool remove);
// The name without extension; ".rso" is appended. Plays once.
std::string PlaySoundFile(std::string_view name);
// The bytes to put on the port's I2C bus (device address first) and how many
// to read back.
std::string LsWrite(uint8_t port, std::string_view bus, uint8_t readLength, uint8_t type);
std::string LsGetStatus(uint8_t port);
std::string LsRead(uint8_t port);

// Taking one reply telegram off the front of the receive buffer.
enum class Take {
  Reply,  // the reply to the command asked for; taken off into `reply`
  NeedMore,  // not all of it has arrived yet
  Other,  // a whole telegram that answers something else; taken off and dropped
  Bad,  // a length no brick sends: the buffer is emptied, the step is lost
};
Take TakeReply(std::string& rx, Opcode opcode, std::string& reply);

// Fields of a reply, by offset from the first length byte; nullopt when the
// reply is too short to hold them (the brick answers errors briefly).
std::optional<uint8_t> ByteAt(std::string_view reply, size_t at);
std::optional<uint16_t> U16At(std::string_view reply, size_t at);
std::optional<int16_t> S16At(std::string_view reply, size_t at);
inline std::optional<uint8_t> Status(std::string_view reply) { return ByteAt(reply, 4); }

}  // namespace nxt
