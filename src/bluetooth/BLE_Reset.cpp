// The dongle reset: drop the BLE link, restart the dongle.
#include <QComboBox>

#include "bluetooth/BLE.h"
#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "core/App.h"
#include "core/BoardCatalogue.h"
#include "core/Utility.h"

namespace BLE {
namespace {

constexpr uint8_t kBootNormally = 0;  // not into the firmware-update mode

bool IsBle(const BoardCatalogue::Board* board) { return board && board->ble; }

}  // namespace

void BLED112_Reset() {
  // BGAPI bytes are for the dongle alone: while a serial robot holds the
  // port, or is the chosen board whose port would be opened, nothing is sent.
  if (ComLink::flgComPortOpen) {
    if (!IsBle(BoardCatalogue::Find(App::useBoard))) return;
    // The board drops its link and closes the port; an end already under way
    // still holds it.
    if (!ComLink::ComPort_Stop()) return;
  }
  const int row = Utility::popBoard ? Utility::popBoard->currentIndex() : -1;
  if (!IsBle(BoardCatalogue::AtListRow(row))) return;
  ComLink::flgComPortLinkEstablished = false;
  ComLink::SerialOpenHabits habits;
  habits.flushAfterPrefixedName = true;
  habits.discardAfterOpen = true;
  if (!ComLink::SerialPort_Open(habits)) return;  // no dongle: nothing to say
  // The dongle restarts without a response and announces itself with a boot
  // event; the next board start opens and sets up the port afresh.
  SerialLink::Write(bgapi::ble_cmd_system_reset_00_00(kBootNormally));
  SerialLink::Close();
}

}  // namespace BLE
