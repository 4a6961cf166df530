#pragma once

#include <functional>
#include <string>
#include <vector>

// What the link layer, the request handler, the timed-block thread, the coast
// timer and the test window call on a board. Each board exports its row from
// its own module; the bridge never includes a board's header. Everything else
// about a board (port, list row, captions) stands in its BoardCatalogue row.
struct BoardModule {
  std::function<void()> ComPort_Start, ComPort_Stop, PollTimer_Ticked;
  std::function<void(const std::string&)> ComPort_DataReceived;
  std::function<void(std::string&, const std::vector<std::string>&)> HandleScratch;
  // The board's commands wait for its device (the Sphero pauses after every
  // packet): each runs in a cooperative thread of its own and is answered when
  // that ends, so that no command's wait holds up the answers of the others.
  // The poll never waits and is always answered at once.
  bool commandsInThread = false;
  // MotorDelayThread ends a timed block with the output named in English
  // ("motor A", "light", ...).
  std::function<void(const std::string& motorDescription)> StopTimedBlock;
  // The main window's coast timer ran out: every installed board's entry runs.
  std::function<void()> EndCoasting;
  // The test window's buttons 1..4 and its closing, while this board is chosen.
  std::function<void(int button)> TestButton;
  std::function<void()> TestClose;
};

namespace BoardModules {

// A row with the five link and request operations that every board module
// names alike; the board adds the rest.
BoardModule Row(std::function<void()> ComPort_Start, std::function<void()> ComPort_Stop,
                std::function<void()> PollTimer_Ticked, std::function<void(const std::string&)> ComPort_DataReceived,
                std::function<void(std::string&, const std::vector<std::string>&)> HandleScratch);

// Installs (or replaces) the row of a board name of the catalogue; a name
// the catalogue does not hold is refused (false), so a misspelt install
// fails where it is made. "NXT" and "NXT with MotorControl22" are two names.
bool Install(const std::string& boardName, BoardModule m);

// The row of the catalogue's first board name that equals useBoard ignoring
// case; nullptr when none equals it or that board installed no row (as
// "Tolvane Board", which has no module). The pointer stays valid until the
// rows are removed.
const BoardModule* Find(const std::string& useBoard);

// Calls f for every installed row, in dispatch order.
void ForEach(const std::function<void(const BoardModule&)>& f);

// Removes every row: a test's installs must not outlive it.
void RemoveAll();

}  // namespace BoardModules
