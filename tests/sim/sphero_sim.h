#pragma once
// A Sphero robot on a pseudo-terminal, as its Bluetooth serial port shows it:
// it cuts what the program writes into client command packets with its own
// reading of the packet layout
//   SOP1 SOP2 DID CID SEQ DLEN data.. CHK
// records each good one with its arrival time, answers those that ask for an
// answer with a simple response, and rejects a bad checksum. Falling silent
// and hanging up come from PtyDevice.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/pty_device.h"

namespace sim {

// One client command packet as the robot reads it.
struct SpheroCommand {
  uint8_t sop2 = 0;
  uint8_t did = 0;
  uint8_t cid = 0;
  uint8_t seq = 0;
  std::string data;  // DLEN - 1 bytes
  std::string raw;  // the whole packet as it came
  // SOP2 bit 0: the client wants a response.
  bool wantsAnswer() const { return (sop2 & 0x01) != 0; }
};

enum class SpheroTake {
  Packet,  // out holds the packet; its bytes are gone from rx
  NeedMore,  // rx holds the start of a packet; nothing removed
  BadChecksum,  // a whole packet whose checksum is wrong; its bytes are gone, out holds its header
  OutOfStep,  // rx does not start with a packet; one byte is gone
};

// Takes the packet at the front of rx.
SpheroTake TakeSpheroCommand(std::string& rx, SpheroCommand& out);

// Response codes the robot answers with.
constexpr uint8_t kSpheroOk = 0x00;
constexpr uint8_t kSpheroBadChecksum = 0x02;

// The simple response: FF FF MRSP SEQ 01 CHK, the checksum over MRSP, SEQ and DLEN.
std::string SpheroSimpleResponse(uint8_t code, uint8_t seq);

// The robot's side of the packets: cuts what arrives into packets, records
// the good ones with their arrival time and counts the bad ones. The serial
// robot feeds it the line; the BLE robots each written value.
class SpheroPacketLog {
 public:
  struct Seen {
    SpheroCommand command;
    int64_t atMs;  // steady clock, milliseconds
  };
  // What a packet that asked for an answer is owed.
  struct Owed {
    uint8_t code;
    uint8_t seq;
  };

  // Takes bytes; the answers owed, in order.
  std::vector<Owed> Take(const std::string& bytes);

  // Good packets in the order they arrived.
  const std::vector<Seen>& packets() const { return packets_; }
  // The raw bytes of every good packet, back to back.
  std::string packetBytes() const;
  // Packets refused for their checksum.
  int rejected() const { return rejected_; }
  // Bytes dropped to find the start of a packet again.
  int outOfStep() const { return outOfStep_; }
  void clear();

 private:
  std::string rx_;
  std::vector<Seen> packets_;
  int rejected_ = 0;
  int outOfStep_ = 0;
};

class SpheroSim : public PtyDevice {
 public:
  using Seen = SpheroPacketLog::Seen;

  const std::vector<Seen>& packets() const { return log_.packets(); }
  std::string packetBytes() const { return log_.packetBytes(); }
  int rejected() const { return log_.rejected(); }
  int outOfStep() const { return log_.outOfStep(); }
  // Responses sent back.
  int answered() const { return answered_; }
  void clear();

 protected:
  void onBytes(const std::string& bytes) override;

 private:
  SpheroPacketLog log_;
  int answered_ = 0;
};

}  // namespace sim
