#pragma once

#include <cstdint>
#include <string>

// What choosing a board in the main window's board list changes: the server
// port (the board module's Port when that board is installed, else the number
// here, which is the same), the port label, the BLED112 info link and the
// serial-port controls.
namespace BoardChoice {

struct Row {
  const char* board;
  int32_t port;
  const char* portLabel;  // English, shown through the translation
  bool bled112Link;
  bool serialControls;
};

// The first row whose board equals the text ignoring case, or nullptr.
const Row* Find(const std::string& boardText);

// The server port of a row: the installed board module's Port, else row.port.
int32_t PortOf(const Row& row);

}  // namespace BoardChoice
