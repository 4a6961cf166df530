#include "app/InstallBoards.h"

#include "boards/sphero/InstallSpheroBoards.h"
#include "boards/usb/InstallUsbBoards.h"

// One line per board family.
void InstallBoards() {
  InstallUsbBoards();
  InstallSpheroBoards();
}
