/*
 * Enters the two USB boards in the registry under their names.
 */
#include "boards/usb/InstallUsbBoards.h"

#include "boards/usb/PicoBoard.h"
#include "boards/usb/WeDo.h"

void InstallUsbBoards() {
  BoardModules::Install("WeDo", WeDo::Module());
  BoardModules::Install("PicoBoard", PicoBoard::Module());
}
