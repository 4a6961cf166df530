/*
 * Builds each command's packet and hands it to the transport given at construction. A separate
 * table maps board names to senders, so that a thread can find its robot by name.
 */
#include "boards/sphero/SpheroSenders.h"

#include <vector>

#include "boards/sphero/sphero_packet.h"
#include "platform/text.h"

void SpheroSenders::SendHeadingAndSpeed(int32_t heading, int32_t speed) const {
  // Keeps the speed that really goes on the wire: 300 is stored as 255, -5 as 0.
  Sphero::LastSpeed = SpheroPacket::Speed(speed);
  transport_(SpheroPacket::Roll(heading, speed));
}

void SpheroSenders::SendRgb(int32_t r, int32_t g, int32_t b) const { transport_(SpheroPacket::Rgb(r, g, b)); }
void SpheroSenders::SendTailLedOn() const { transport_(SpheroPacket::BackLed(true)); }
void SpheroSenders::SendTailLedOff() const { transport_(SpheroPacket::BackLed(false)); }
void SpheroSenders::SendSetMotionTimeout(int32_t ms) const { transport_(SpheroPacket::MotionTimeout(ms)); }

namespace SpheroRobots {
namespace {

struct Entry {
  std::string board;
  const SpheroSenders* senders;
};

std::vector<Entry>& Entries() {
  // Built on first use, so Install does not depend on the order in which static objects are set
  // up.
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void Install(const std::string& board, const SpheroSenders* senders) {
  for (Entry& e : Entries()) {
    if (platform::TextEquals(e.board, board)) {
      e.senders = senders;
      return;
    }
  }
  Entries().push_back({board, senders});
}

const SpheroSenders* Find(const std::string& useBoard) {
  for (const Entry& e : Entries())
    if (platform::TextEquals(e.board, useBoard)) return e.senders;
  return nullptr;
}

}  // namespace SpheroRobots
