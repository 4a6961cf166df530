/*
 * Looks up a board's fixed settings by its list text and works out the server port for them. Find
 * picks a row of the constant table, and PortOf takes such a row and prefers the port of the
 * installed board module.
 */
#include "ui/BoardChoice.h"

#include "bridge/BoardModules.h"
#include "platform/text.h"

namespace BoardChoice {

namespace {

// "Tolvane Board" has no module and is never a row of the board list; its
// port number is fixed.
constexpr Row kRows[] = {
    {"PicoBoard", 17302, "USB Serial Port", false, true},
    {"Sphero", 17307, "Bluetooth Port", false, true},
    {"Ollie", 17312, "BLED112 Serial Port", true, true},
    {"BB8", 17313, "BLED112 Serial Port", true, true},
    {"WeDo", 17301, "USB Port", false, false},
    {"NXT", 17304, "Bluetooth Port", false, true},
    {"NXT with MotorControl22", 17305, "Bluetooth Port", false, true},
    {"EV3", 17306, "Bluetooth Port", false, true},
    {"Tolvane Board", 17307, "USB Port", false, false},
    {"SBrick", 17310, "BLED112 Serial Port", true, true},
    {"WeDo 2.0", 17311, "BLED112 Serial Port", true, true},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is never
// freed.
const Row* Find(const std::string& boardText) {
  for (const Row& row : kRows)
    if (platform::TextEquals(row.board, boardText)) return &row;
  return nullptr;
}

int32_t PortOf(const Row& row) {
  // Answered before the module lookup, so this row gives 17307 whatever is installed.
  if (platform::TextEquals(row.board, "Tolvane Board")) return row.port;
  const BoardModule* module = BoardModules::Find(row.board);
  // A missing module and a module without a Port function both fall back to the table's number.
  return module && module->Port ? module->Port() : row.port;
}

}  // namespace BoardChoice
