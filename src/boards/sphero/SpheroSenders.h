#pragma once
// The five senders of Sphero command packets, shared by the three robots:
// the serial Sphero writes each packet to its port, the Ollie and the BB-8
// keep it as their pending BLE packet. Only the transport differs.
#include <cstdint>
#include <functional>
#include <string>

namespace Sphero {

// The speed of the last roll that a roll sender built, after it was brought
// into range; the poll answers of all three robots report it.
inline int32_t LastSpeed = 100;

}  // namespace Sphero

class SpheroSenders {
 public:
  // Takes one whole packet; it must not split or merge packets.
  using Transport = std::function<void(const std::string& packet)>;

  explicit SpheroSenders(Transport transport) : transport_(std::move(transport)) {}

  // Hands a packet built elsewhere (the heading thread's turn and set-heading)
  // to the transport.
  void SendPacket(const std::string& packet) const { transport_(packet); }

  // Heading first, then speed, as the robot's roll command; sets LastSpeed.
  void SendHeadingAndSpeed(int32_t heading, int32_t speed) const;
  void SendRgb(int32_t r, int32_t g, int32_t b) const;
  void SendTailLedOn() const;
  void SendTailLedOff() const;
  void SendSetMotionTimeout(int32_t ms) const;

 private:
  Transport transport_;
};

// The senders of each robot board by name, for the heading and colour
// threads, which serve whichever robot is chosen when they start.
namespace SpheroRobots {

// Replaces an earlier entry of the same name (names ignore letter case). The
// senders must live for the whole run.
void Install(const std::string& board, const SpheroSenders* senders);
// The senders of the board named useBoard, or nullptr for any other board.
const SpheroSenders* Find(const std::string& useBoard);

}  // namespace SpheroRobots
