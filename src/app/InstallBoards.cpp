#include "app/InstallBoards.h"

#include "bluetooth/BLE.h"
#include "boards/ble_hubs/InstallBleHubBoards.h"
#include "boards/mindstorms/InstallMindstormsBoards.h"
#include "boards/sphero/InstallSpheroBoards.h"
#include "boards/usb/InstallUsbBoards.h"
#include "ui/winMain.h"

// One line per board family.
void InstallBoards() {
  InstallUsbBoards();
  InstallMindstormsBoards();
  InstallBleHubBoards();
  InstallSpheroBoards();
  // The main window's reset link restarts the BLE dongle.
  winMain::ResetBLED112Hook = BLE::BLED112_Reset;
}
