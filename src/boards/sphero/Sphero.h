#pragma once
// The board module of the Sphero robot on the Bluetooth serial port that the
// system offers for it. The link counts as established once the port opens:
// the robot is never asked. Every command is written at once as one Sphero
// packet, with a pause after it that the robot needs between packets.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/BoardModules.h"

class SpheroSenders;

namespace Sphero {

constexpr int32_t kBaudRate = 115200;
constexpr int kPollPeriodMs = 1000;
// Eleven ticks of a sixtieth of a second after each packet.
constexpr int kPacketPauseMs = 184;

// Board-module operations.
void ComPort_Start();
void ComPort_Stop();
void ComPort_DataReceived(const std::string& text);  // the robot's answers are not used
void PollTimer_Start();
void PollTimer_Stop();
void PollTimer_Ticked();
void HandleScratch(std::string& reply, const std::vector<std::string>& path);

// The five senders over the serial port; each returns after the pause.
const SpheroSenders& Senders();

// The board's row for the bridge, the timed blocks and the test window.
BoardModule Module();

}  // namespace Sphero
