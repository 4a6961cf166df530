/*
 * Splits a byte stream into Sphero packets and builds the replies. SpheroSim::onBytes passes
 * incoming bytes to SpheroPacketLog::Take, which calls TakeSpheroCommand until only an unfinished
 * packet is left, then sends one response for each answer owed. The unfinished bytes wait in rx_
 * for the next call, so packets may arrive in pieces.
 */
#include "sim/sphero_sim.h"

#include <chrono>

namespace sim {
namespace {

constexpr uint8_t kSop1 = 0xFF;
constexpr uint8_t kSop2Mask = 0xFC;  // the six high bits of SOP2 are all set
constexpr size_t kHeader = 6;  // SOP1 SOP2 DID CID SEQ DLEN

uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SpheroTake TakeSpheroCommand(std::string& rx, SpheroCommand& out) {
  if (rx.empty()) return SpheroTake::NeedMore;
  // SOP2 is tested only once it has arrived; a lone FF may still start a packet. Dropping a single
  // byte lets a packet that begins at the next byte be found.
  if (At(rx, 0) != kSop1 || (rx.size() > 1 && (At(rx, 1) & kSop2Mask) != kSop2Mask)) {
    rx.erase(0, 1);
    return SpheroTake::OutOfStep;
  }
  if (rx.size() < kHeader) return SpheroTake::NeedMore;
  const size_t dlen = At(rx, 5);
  if (dlen == 0) {  // not even room for the checksum
    rx.erase(0, 1);
    return SpheroTake::OutOfStep;
  }
  // DLEN counts the checksum too, so the shortest packet, with DLEN 1 and no data, is 7 bytes.
  const size_t total = kHeader + dlen;
  if (rx.size() < total) return SpheroTake::NeedMore;

  out = SpheroCommand{};
  out.sop2 = At(rx, 1);
  out.did = At(rx, 2);
  out.cid = At(rx, 3);
  out.seq = At(rx, 4);
  out.data = rx.substr(kHeader, dlen - 1);
  out.raw = rx.substr(0, total);
  unsigned sum = 0;
  // The sum runs from DID to the last data byte. For FF FF 00 01 05 01 F8 it is 7, and 7 inverted
  // is F8, so the packet is good.
  for (size_t i = 2; i < total - 1; ++i) sum += At(rx, i);
  const bool good = ((sum & 0xFF) ^ 0xFF) == At(rx, total - 1);
  rx.erase(0, total);
  return good ? SpheroTake::Packet : SpheroTake::BadChecksum;
}

std::string SpheroSimpleResponse(uint8_t code, uint8_t seq) {
  const uint8_t dlen = 1;
  std::string out{static_cast<char>(0xFF), static_cast<char>(0xFF)};
  out += static_cast<char>(code);
  out += static_cast<char>(seq);
  out += static_cast<char>(dlen);
  out += static_cast<char>(((code + seq + dlen) & 0xFF) ^ 0xFF);
  return out;
}

std::vector<SpheroPacketLog::Owed> SpheroPacketLog::Take(const std::string& bytes) {
  std::vector<Owed> owed;
  rx_ += bytes;
  // The loop ends because each result other than NeedMore has removed at least one byte from rx_.
  for (;;) {
    SpheroCommand c;
    const SpheroTake t = TakeSpheroCommand(rx_, c);
    if (t == SpheroTake::NeedMore) return owed;
    if (t == SpheroTake::OutOfStep) {
      ++outOfStep_;
      continue;
    }
    const bool good = t == SpheroTake::Packet;
    if (good)
      packets_.push_back({c, NowMs()});
    else
      ++rejected_;
    // A packet with a bad checksum is owed an answer too, under the SEQ it carried.
    if (c.wantsAnswer()) owed.push_back({good ? kSpheroOk : kSpheroBadChecksum, c.seq});
  }
}

std::string SpheroPacketLog::packetBytes() const {
  std::string out;
  for (const Seen& s : packets_) out += s.command.raw;
  return out;
}

// rx_ is kept, so a packet that has half arrived is still completed by later bytes.
void SpheroPacketLog::clear() {
  packets_.clear();
  rejected_ = outOfStep_ = 0;
}

void SpheroSim::clear() {
  log_.clear();
  answered_ = 0;
}

void SpheroSim::onBytes(const std::string& bytes) {
  for (const SpheroPacketLog::Owed& o : log_.Take(bytes)) {
    send(SpheroSimpleResponse(o.code, o.seq));
    ++answered_;
  }
}

}  // namespace sim
