#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The bridge never includes a board's header: each board installs one row here
// (at start-up, before the first dispatch), and every dispatch on App::useBoard
// looks its row up by name.
struct BoardModule {
  std::function<void()> ComPort_Start, ComPort_Stop, PollTimer_Ticked;
  std::function<void(const std::string&)> ComPort_DataReceived;
  std::function<void(std::string&, const std::vector<std::string>&)> HandleScratch;
  std::function<int32_t()> Port;
  std::function<void(const std::string& motorDescription)> StopTimedBlock;  // MotorDelayThread's row
  bool bleTick = false;  // ComLink also ticks BLE after the board
};

namespace BoardModules {

// Installs (or replaces) the row of one of the board names of the dispatch
// order; a name outside that order is never found. "NXT" and
// "NXT with MotorControl22" are two names, each installed on its own.
void Install(const std::string& boardName, BoardModule m);

// The row of the first board name in the dispatch order ("PicoBoard", "Sphero",
// "Ollie", "BB8", "WeDo", "NXT", "NXT with MotorControl22", "EV3",
// "Tolvane Board", "SBrick", "WeDo 2.0") that equals useBoard ignoring case;
// nullptr when none equals it or that board installed no row (as "Tolvane
// Board", which has no module). The pointer stays valid for the whole run.
const BoardModule* Find(const std::string& useBoard);

}  // namespace BoardModules
