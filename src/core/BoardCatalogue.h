#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Everything the program knows about a board apart from its own code: one
// row per board name. The board list, the port controls, the hardware scan,
// the test window, the link layer's dispatch and the request handler all read
// these rows; a board's module only says what the board does.
namespace BoardCatalogue {

// How "Scan for hardware" lists a board's devices.
struct ScanRow {
  const char* command;  // a fixed shell line, run with LC_ALL=C
  const char* errorPrefix;  // compared with the start of the output, ignoring case
  const char* failureMessage;
  const char* failureTitle;
  const char* successMessage;  // "%1" receives two line breaks and the listing
  const char* successTitle;
  const char* portPrefix;  // the device path taken from the listing starts so
};

struct Board {
  const char* name;  // the board list's text and App::useBoard
  int listRow;  // row in the board list and index into App::useComPort; -1: not offered
  int32_t httpPort;  // the server listens here while the board is chosen
  const char* portLabel;  // English, shown through the translation
  bool ble;  // reached through the BLED112 dongle: the window shows the dongle's info link
  bool serialControls;  // the port list and its links are shown
  const ScanRow* scan;  // nullptr: the scan lists nothing for it
  std::array<const char*, 4> testCaptions;  // nullptr keeps the test button's design caption
};

// Every row, in the order in which the link layer and the request handler
// test the names; the first equal one wins.
std::span<const Board> All();

// The row whose name equals the text ignoring letter case, or nullptr.
const Board* Find(std::string_view name);

// The row shown at this row of the board list, or nullptr.
const Board* AtListRow(int row);

// How many rows the board list has.
int ListRows();

// The port the server takes for a board: its httpPort, moved by the test
// port base while a test has set one.
int32_t HttpPort(const Board& board);

// Tests add this to every board port, so that they never meet a copy of the
// program that runs on the same machine. 0 in the program.
inline int32_t testPortOffset = 0;

}  // namespace BoardCatalogue
