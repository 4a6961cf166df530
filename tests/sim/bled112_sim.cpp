/*
 * Plays the dongle's side of a BGAPI conversation. Bytes from the program collect in rx_ until a
 * whole command is there; Take picks the handler, which changes the scan or link state and puts
 * its response and events into batch_. Flush then hands the frames to SendOut, directly or through
 * a timed queue that cuts them up. Handlers reached from Take leave the flushing to onBytes, while
 * whatever starts from a timer or a test's call must flush for itself. The response is queued
 * before the events that follow from it, and this order must stay.
 */
#include "sim/bled112_sim.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace sim {
namespace {

// The BGAPI layout, read on its own here: a four-byte header (message type,
// payload length, class, id), then the payload, 16-bit fields low byte first,
// byte arrays as a length byte and that many bytes.
constexpr uint8_t kCommandType = 0x00;
constexpr uint8_t kEventType = 0x80;
constexpr size_t kHeader = 4;
constexpr int kPieceGapMs = 1;
constexpr int kBootDelayMs = 20;

// Reading past the end gives 0, so a command with a short payload is decoded with zero fields
// instead of reading outside the string.
uint8_t U8(const std::string& s, size_t at) { return at < s.size() ? static_cast<uint8_t>(s[at]) : 0; }
uint16_t U16(const std::string& s, size_t at) { return static_cast<uint16_t>(U8(s, at) | U8(s, at + 1) << 8); }
void Put8(std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF); }
void Put16(std::string& out, unsigned v) {
  Put8(out, v);
  Put8(out, v >> 8);
}
// The length takes one byte, so the array may hold at most 255 bytes.
void PutArray(std::string& out, const std::string& bytes) {
  Put8(out, static_cast<unsigned>(bytes.size()));
  out += bytes;
}

// The low three bits of the first byte carry the payload length above 255: an event with 300 bytes
// (0x12C) starts 0x81 0x2C.
std::string Frame(uint8_t type, uint8_t cls, uint8_t id, const std::string& payload) {
  std::string out;
  Put8(out, type | ((payload.size() >> 8) & 0x07));
  Put8(out, static_cast<unsigned>(payload.size()));
  Put8(out, cls);
  Put8(out, id);
  return out + payload;
}

// The payload of a scan-response event (6/0) for one advertisement.
std::string ScanReport(int8_t rssi, const std::string& address, uint8_t addressType, const std::string& data) {
  std::string e;
  Put8(e, static_cast<uint8_t>(rssi));
  Put8(e, 0);  // connectable advertisement
  e += address;
  Put8(e, addressType);
  Put8(e, 0xFF);  // no bond
  PutArray(e, data);
  return e;
}

// Crowd members: random static addresses C0:FF:EE:xx:xx:xx, the member's
// number in the low three bytes.
constexpr int8_t kCrowdRssi = -80;
constexpr uint8_t kCrowdAddressType = 1;  // random
std::string CrowdAddress(int member) {
  std::string a;
  Put8(a, member);
  Put8(a, member >> 8);
  Put8(a, member >> 16);
  Put8(a, 0xEE);
  Put8(a, 0xFF);
  Put8(a, 0xC0);
  return a;
}

}  // namespace

// Only the piece timer has a fixed interval; the advertising timer gets its interval in Discover,
// so a changed advertiseEveryMs counts from the next scan.
Bled112Sim::Bled112Sim() {
  pieceTimer_.setInterval(kPieceGapMs);
  QObject::connect(&pieceTimer_, &QTimer::timeout, this, [this] { DrainPieces(); });
  QObject::connect(&advertiseTimer_, &QTimer::timeout, this, [this] { AdvertiseRound(); });
}

Bled112Sim::~Bled112Sim() {
  // The peripherals outlive the dongle, so their pointers back to it are cleared here.
  for (BlePeripheral* p : peripherals_) p->dongle_ = nullptr;
}

// A peripheral belongs to one dongle at a time: adding it here takes it from the one it was on,
// and adding it twice changes nothing.
void Bled112Sim::Add(BlePeripheral& p) {
  if (p.dongle_ == this) return;
  if (p.dongle_) p.dongle_->Remove(p);
  p.dongle_ = this;
  peripherals_.push_back(&p);
}

void Bled112Sim::Remove(BlePeripheral& p) {
  peripherals_.erase(std::remove(peripherals_.begin(), peripherals_.end(), &p), peripherals_.end());
  // The link is forgotten without a disconnect event; DropLink is the way to end it so that the
  // program hears of it.
  if (connected_ == &p) connected_ = nullptr;
  p.dongle_ = nullptr;
}

int Bled112Sim::CountOf(uint8_t cls, uint8_t id) const {
  return int(std::count_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.Is(cls, id); }));
}

void Bled112Sim::onBytes(const std::string& bytes) {
  rx_ += bytes;
  for (;;) {
    // Out of step: what is not a command type byte cannot start a command.
    while (!rx_.empty() && U8(rx_, 0) != kCommandType) rx_.erase(0, 1);
    // The length byte must be there before the frame's size can be worked out. An incomplete
    // command stays in rx_ for the next call.
    if (rx_.size() < 2) break;
    const size_t length = kHeader + U8(rx_, 1);
    if (rx_.size() < length) break;
    Command c{U8(rx_, 2), U8(rx_, 3), rx_.substr(kHeader, length - kHeader)};
    rx_.erase(0, length);
    commands_.push_back(c);
    Take(c);
    // Only the frames wait; the handler has already changed the dongle's state. Taking them out of
    // batch_ makes the Flush below find nothing, and later commands can be answered before these
    // frames go out.
    if (auto late = answerAfterMs.find({c.cls, c.id}); late != answerAfterMs.end() && !batch_.empty()) {
      QTimer::singleShot(late->second, this, [this, frames = std::exchange(batch_, {})] {
        batch_.insert(batch_.end(), frames.begin(), frames.end());
        Flush();
      });
    }
    Flush();
  }
}

void Bled112Sim::Take(const Command& c) {
  const CommandId id{c.cls, c.id};
  if (onCommand) onCommand(c);
  // Checked after onCommand, because that hook may have unplugged the dongle or changed the faults
  // for this very command.
  if (hungUp() || silentOn.count(id)) return;
  if (auto drop = dropLinkOn.find(id); drop != dropLinkOn.end()) return AnswerThenDrop(c, drop->second);
  switch (c.cls << 8 | c.id) {
    case 0x0000:
      return Reset();
    case 0x0300:
      return Disconnect(c);
    case 0x0402:
      return ReadByType(c);
    case 0x0403:
      return FindInformation(c);
    case 0x0405:
      return AttributeWrite(c, true);
    case 0x0406:
      return AttributeWrite(c, false);
    case 0x0601:
      return Respond(c, std::string(2, '\0'));  // set mode
    case 0x0602:
      return Discover(c);
    case 0x0603:
      return ConnectDirect(c);
    case 0x0604:
      return EndProcedure(c);
    case 0x0607:
      return Respond(c, std::string(2, '\0'));  // scan parameters
    default:
      return;  // a command this dongle does not know goes unanswered
  }
}

// The result field is the first of a response, or follows the connection
// handle that the attribute-client and connection commands echo; a refused
// command carries the test's result there.
void Bled112Sim::Respond(const Command& c, const std::string& payload) {
  std::string p = payload;
  if (auto it = refuse.find({c.cls, c.id}); it != refuse.end()) {
    // For example, refusing 4/5 with 0x0186 turns the payload 00 00 00 into 00 86 01: the
    // connection handle stays and the result follows it, low byte first.
    const size_t at = (c.cls == 3 || c.cls == 4) ? 1 : 0;
    if (p.size() < at + 2) p.resize(at + 2, '\0');
    p[at] = static_cast<char>(it->second & 0xFF);
    p[at + 1] = static_cast<char>(it->second >> 8);
  }
  batch_.push_back(Frame(kCommandType, c.cls, c.id, p));
}

void Bled112Sim::Event(uint8_t cls, uint8_t id, const std::string& payload) {
  batch_.push_back(Frame(kEventType, cls, id, payload));
}

// Swapping the frames out first leaves batch_ empty for anything queued while these are being
// sent.
void Bled112Sim::Flush() {
  if (batch_.empty()) return;
  std::vector<std::string> frames;
  frames.swap(batch_);
  if (joinFrames) {
    std::string all;
    for (const auto& f : frames) all += f;
    SendOut(all);
  } else {
    for (const auto& f : frames) SendOut(f);
  }
}

void Bled112Sim::SendOut(const std::string& bytes) {
  // Even with pieces cleared, new bytes must line up behind what still waits in outQueue_, or they
  // would overtake the rest of an earlier frame.
  if (pieces.empty() && outQueue_.empty()) {
    send(bytes);
    return;
  }
  outQueue_ += bytes;
  if (!pieceTimer_.isActive()) pieceTimer_.start();
}

void Bled112Sim::DrainPieces() {
  if (outQueue_.empty()) {
    pieceTimer_.stop();
    return;
  }
  // With pieces {1, 3}, ten bytes go out as 1, 3, 1, 3, 1 and the last 1. The position in pieces
  // carries on from frame to frame, and a size of 0 counts as 1 so that the queue always shrinks.
  const size_t size = pieces.empty() ? outQueue_.size() : std::max<size_t>(1, pieces[nextPiece_++ % pieces.size()]);
  send(outQueue_.substr(0, size));
  outQueue_.erase(0, size);
}

void Bled112Sim::SendRaw(const std::string& bytes) { SendOut(bytes); }

BlePeripheral* Bled112Sim::PeripheralAt(const std::string& address) const {
  for (BlePeripheral* p : peripherals_)
    if (p->addressBytes() == address) return p;
  return nullptr;
}

void Bled112Sim::Reset() {
  // No response: the dongle restarts and announces itself.
  ++resets_;
  StopScanning();
  connecting_ = false;
  connected_ = nullptr;
  QTimer::singleShot(kBootDelayMs, this, [this] {
    std::string boot;
    for (int i = 0; i < 5; ++i) Put16(boot, i == 0 ? 1 : 0);  // major, minor, patch, build, ll version
    Put8(boot, 1);  // protocol version
    Put8(boot, 1);  // hardware
    Event(0, 0, boot);
    Flush();
  });
}

void Bled112Sim::Disconnect(const Command& c) {
  const uint8_t handle = U8(c.payload, 0);
  std::string p;
  Put8(p, handle);
  if (!connected_ || handle != connection_) {
    Put16(p, kBgNotConnected);
    Respond(c, p);
    return;
  }
  Put16(p, 0);
  Respond(c, p);
  // A refused disconnect leaves the link standing, so no event may follow it.
  if (!refuse.count({c.cls, c.id})) Disconnected(kTerminatedByLocalHost);
}

// Queues the event without flushing. connection_ keeps its value after the link is gone, since the
// event has to name it.
void Bled112Sim::Disconnected(uint16_t reason) {
  std::string p;
  Put8(p, connection_);
  Put16(p, reason);
  connected_ = nullptr;
  Event(3, 4, p);
}

void Bled112Sim::DropLink(uint16_t reason) {
  if (!connected_) return;
  Disconnected(reason);
  Flush();
}

// A connect is answered with result and handle although connected_ is never set. Other commands
// must name the standing connection and not be refused; otherwise their error response is all that
// goes out.
void Bled112Sim::AnswerThenDrop(const Command& c, uint16_t reason) {
  std::string r;
  if (c.Is(6, 3)) {
    // The connect is taken and its connection named, but never established.
    Put16(r, 0);
    Put8(r, nextConnection);
    Respond(c, r);
    connection_ = nextConnection;
  } else if (!RespondOnConnection(c, U8(c.payload, 0))) {
    return;
  }
  connecting_ = false;
  Disconnected(reason);
}

// An entry in failProcedure replaces the result the handler worked out, even a failure.
void Bled112Sim::CompleteProcedure(const Command& c, uint16_t result, uint16_t handle) {
  if (auto it = failProcedure.find({c.cls, c.id}); it != failProcedure.end()) result = it->second;
  std::string p;
  Put8(p, connection_);
  Put16(p, result);
  Put16(p, handle);
  Event(4, 1, p);
}

// A true result also guarantees that connected_ is set, which the callers rely on when they use it
// straight afterwards.
bool Bled112Sim::RespondOnConnection(const Command& c, uint8_t handle) {
  std::string r;
  Put8(r, handle);
  const bool up = connected_ && handle == connection_;
  Put16(r, up ? 0 : kBgNotConnected);
  Respond(c, r);
  return up && !refuse.count({c.cls, c.id});
}

void Bled112Sim::ReadByType(const Command& c) {
  const uint8_t handle = U8(c.payload, 0);
  const uint16_t first = U16(c.payload, 1), last = U16(c.payload, 3);
  // The type is a length byte at 5 and its bytes from 6: in 00 01 00 FF FF 02 00 28 the range is 1
  // to 0xFFFF and the type 00 28. The min keeps substr from throwing on a short payload.
  const std::string type = c.payload.substr(std::min<size_t>(6, c.payload.size()), U8(c.payload, 5));
  if (!RespondOnConnection(c, handle)) return;
  for (const GattAttribute& a : connected_->attributes()) {
    if (a.handle < first || a.handle > last || a.type != type) continue;
    std::string v;
    Put8(v, connection_);
    Put16(v, a.handle);
    Put8(v, 3);  // read by type
    PutArray(v, a.value);
    Event(4, 5, v);
  }
  CompleteProcedure(c, 0, first);
}

// Reports each attribute in the handle range with its type, whatever that is; the completion event
// comes last and tells the program that the list has ended.
void Bled112Sim::FindInformation(const Command& c) {
  const uint8_t handle = U8(c.payload, 0);
  const uint16_t first = U16(c.payload, 1), last = U16(c.payload, 3);
  if (!RespondOnConnection(c, handle)) return;
  for (const GattAttribute& a : connected_->attributes()) {
    if (a.handle < first || a.handle > last) continue;
    std::string v;
    Put8(v, connection_);
    Put16(v, a.handle);
    PutArray(v, a.type);
    Event(4, 4, v);
  }
  CompleteProcedure(c, 0, first);
}

// The faults are tried in order: a dropped link wins over a refusal, and in both cases the
// peripheral never sees the data. A write without response gets no completion event, so its
// refusal stays silent.
void Bled112Sim::AttributeWrite(const Command& c, bool withResponse) {
  const uint8_t handle = U8(c.payload, 0);
  const uint16_t attribute = U16(c.payload, 1);
  const std::string data = c.payload.substr(std::min<size_t>(4, c.payload.size()), U8(c.payload, 3));
  if (!RespondOnConnection(c, handle)) return;
  if (auto drop = dropLinkOnWriteTo.find(attribute); drop != dropLinkOnWriteTo.end()) return Disconnected(drop->second);
  if (auto refused = refuseWritesTo.find(attribute); refused != refuseWritesTo.end()) {
    if (withResponse) CompleteProcedure(c, refused->second, attribute);
    return;
  }
  // The peripheral takes the data now, even when the completion is set to come late.
  const uint16_t result = connected_->TakeWrite(attribute, data, withResponse);
  if (!withResponse) return;
  const auto late = completeWritesAfterMs.find(attribute);
  if (late == completeWritesAfterMs.end()) return CompleteProcedure(c, result, attribute);
  QTimer::singleShot(late->second, this, [this, c, result, attribute, p = connected_] {
    if (connected_ != p) return;  // the link went meanwhile
    CompleteProcedure(c, result, attribute);
    Flush();
  });
}

// The three maps are cleared for every attribute, not just the one named, so one fault on writes
// stands at a time.
void Bled112Sim::FaultWritesTo(uint16_t attribute, WriteFault fault) {
  constexpr int kAfterAnyWaitMs = 600000;
  refuseWritesTo.clear();
  completeWritesAfterMs.clear();
  dropLinkOnWriteTo.clear();
  switch (fault) {
    case WriteFault::kRefused:
      refuseWritesTo[attribute] = kAttWriteNotPermitted;
      return;
    case WriteFault::kNotAnswered:
      completeWritesAfterMs[attribute] = kAfterAnyWaitMs;
      return;
    case WriteFault::kDeviceGone:
      dropLinkOnWriteTo[attribute] = kLinkSupervisionTimeout;
      return;
  }
}

// When a peripheral notifies from inside TakeWrite, this flush sends the waiting write response
// first, then the notification; the write's completion follows later.
bool Bled112Sim::SendNotification(BlePeripheral& p, uint16_t handle, const std::string& value) {
  if (connected_ != &p) return false;
  std::string v;
  Put8(v, connection_);
  Put16(v, handle);
  Put8(v, 1);  // notification
  PutArray(v, value);
  Event(4, 5, v);
  Flush();
  return true;
}

void Bled112Sim::Discover(const Command& c) {
  const bool busy = scanning_ || connecting_;
  std::string r;
  Put16(r, busy ? kBgWrongState : 0);
  Respond(c, r);
  if (busy || refuse.count({c.cls, c.id})) return;
  scanning_ = true;
  // The first reports come one interval after the response, not together with it.
  advertiseTimer_.start(advertiseEveryMs);
}

void Bled112Sim::AdvertiseRound() {
  if (!scanning_) return;
  for (BlePeripheral* p : peripherals_) {
    if (!p->advertising) continue;
    for (const std::string& data : p->advertisements)
      Event(6, 0, ScanReport(p->rssi, p->addressBytes(), p->addressType(), data));
  }
  AdvertiseCrowd();
  Flush();
}

void Bled112Sim::AdvertiseCrowd() {
  // Round r brings members r*perRound on; those of the last roundsInRange
  // rounds are in range.
  const int perRound = crowd.arrivePerRound;
  if (perRound <= 0 || crowdPassed()) return;
  // Must be worked out before crowdRounds_ goes up on the next line. With 25 members, 10 per round
  // and 2 rounds in range, the rounds report 0-9, 0-19, 10-24 and 20-24.
  const int first = std::max(0, (crowdRounds_ - crowd.roundsInRange + 1) * perRound);
  crowdArrived_ = std::min(crowd.count, (++crowdRounds_) * perRound);
  for (int member = first; member < crowdArrived_; ++member) {
    for (const std::string& data : crowd.advertisements) {
      Event(6, 0, ScanReport(kCrowdRssi, CrowdAddress(member), kCrowdAddressType, data));
      ++crowdReports_;
    }
  }
}

// True once the first member the next round would report lies past the end: in a crowd of 25 by
// tens with 2 rounds in range, after round four (3 * 10 >= 25).
bool Bled112Sim::crowdPassed() const {
  return (crowdRounds_ - crowd.roundsInRange + 1) * crowd.arrivePerRound >= crowd.count;
}

// Written high byte first, the reverse of CrowdAddress: member 258 is C0:FF:EE:00:01:02 here and
// 02 01 00 EE FF C0 in a report.
std::string Bled112Sim::CrowdMac(int member) {
  char text[18];
  std::snprintf(text, sizeof text, "C0:FF:EE:%02X:%02X:%02X", (member >> 16) & 0xFF, (member >> 8) & 0xFF,
                member & 0xFF);
  return text;
}

void Bled112Sim::StopScanning() {
  scanning_ = false;
  advertiseTimer_.stop();
}

void Bled112Sim::ConnectDirect(const Command& c) {
  // A running scan blocks a connect, so the program has to end the scan first.
  const bool busy = scanning_ || connecting_ || connected_;
  std::string r;
  Put16(r, busy ? kBgWrongState : 0);
  Put8(r, nextConnection);
  Respond(c, r);
  if (busy || refuse.count({c.cls, c.id})) return;
  connecting_ = true;
  connection_ = nextConnection;
  BlePeripheral* p = PeripheralAt(c.payload.substr(0, 6));
  // connecting_ stays set here, which makes further scans and connects fail with the wrong-state
  // error until an end-procedure or a reset clears it.
  if (!p || !p->connectable) return;  // the dongle keeps trying until told to stop
  connecting_ = false;
  connected_ = p;
  std::string e;
  Put8(e, connection_);
  Put8(e, 0x05);  // connected, completed
  e += p->addressBytes();
  Put8(e, p->addressType());
  Put16(e, U16(c.payload, 7));  // interval
  Put16(e, U16(c.payload, 11));  // supervision time-out
  Put16(e, U16(c.payload, 13));  // latency
  Put8(e, 0xFF);  // no bond
  Event(3, 0, e);
}

// One command ends both a scan and a pending connect; an established link is left alone.
void Bled112Sim::EndProcedure(const Command& c) {
  const bool running = scanning_ || connecting_;
  std::string r;
  Put16(r, running ? 0 : kBgWrongState);
  Respond(c, r);
  StopScanning();
  connecting_ = false;
}

}  // namespace sim
