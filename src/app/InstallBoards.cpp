#include "app/InstallBoards.h"

#include "boards/mindstorms/InstallMindstormsBoards.h"
#include "boards/usb/InstallUsbBoards.h"

// One line per board family.
void InstallBoards() {
  InstallUsbBoards();
  InstallMindstormsBoards();
}
