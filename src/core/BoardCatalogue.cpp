#include "core/BoardCatalogue.h"

#include <string>

#include "platform/text.h"

namespace BoardCatalogue {
namespace {

// On Linux a USB serial adapter appears as ttyUSB, the BLE dongle as a USB
// modem (ttyACM) and a bound Bluetooth serial port as rfcomm. A failed ls
// prints "ls: cannot access ..." (LC_ALL=C keeps that prefix English).
constexpr ScanRow kUsbSerialScan = {"ls /dev/ttyUSB*",
                                    "ls",
                                    "Unable to identify any USB Serial Devices",
                                    "USB Setup",
                                    "The following USB<>Serial devices exist on this computer - %1",
                                    "Search for USB",
                                    "/dev/ttyUSB"};
constexpr ScanRow kDongleScan = {"ls /dev/ttyACM*",
                                 "ls",
                                 "Unable to find any bluetooth devices",
                                 "USB Setup",
                                 "The following tty devices exist on this computer - %1",
                                 "Search for bluetooth",
                                 "/dev/ttyACM"};
constexpr ScanRow kBluetoothSerialScan = {"ls /dev/rfcomm*",
                                          "ls:",
                                          "Unable to find any bluetooth devices",
                                          "Bluetooth Setup",
                                          "The following tty devices exist on this computer - %1",
                                          "Search for bluetooth",
                                          "/dev/rfcomm"};

constexpr std::array<const char*, 4> kDesignCaptions = {};
constexpr std::array<const char*, 4> kSpheroCaptions = {"Tail Light On", "Tail Light Off", "Change Heading",
                                                        "Test Colours"};
constexpr std::array<const char*, 4> kMotorControlCaptions = {"Motor A Forward 360", "Motor A Reverse 360",
                                                              "Test Sensors 1 and 3", "Play Tone"};

// In dispatch order. "Tolvane Board" is known to the dispatch but has no
// module and is never offered in the board list.
constexpr Board kBoards[] = {
    {"PicoBoard", 9, 17302, "USB Serial Port", false, true, &kUsbSerialScan, kDesignCaptions},
    {"Sphero", 3, 17307, "Bluetooth Port", false, true, &kBluetoothSerialScan, kSpheroCaptions},
    {"Ollie", 4, 17312, "BLED112 Serial Port", true, true, &kDongleScan, kSpheroCaptions},
    {"BB8", 5, 17313, "BLED112 Serial Port", true, true, &kDongleScan, kSpheroCaptions},
    {"WeDo", 0, 17301, "USB Port", false, false, nullptr, kDesignCaptions},
    {"NXT",
     6,
     17304,
     "Bluetooth Port",
     false,
     true,
     &kBluetoothSerialScan,
     {"Motor A On", "Motor A Off", "Test Sensors 1 and 3", "Play Tone"}},
    {"NXT with MotorControl22", 7, 17305, "Bluetooth Port", false, true, &kBluetoothSerialScan, kMotorControlCaptions},
    {"EV3",
     8,
     17306,
     "Bluetooth Port",
     false,
     true,
     &kBluetoothSerialScan,
     {"Motor A Forward 360", "Motor A Reverse 360", "Flash LED orange", "Play Tone"}},
    {"Tolvane Board",
     -1,
     17307,
     "USB Port",
     false,
     false,
     nullptr,
     {"Motor A On", "Motor A Off", "Motor B On", "Motor B Off"}},
    {"SBrick",
     2,
     17310,
     "BLED112 Serial Port",
     true,
     true,
     &kDongleScan,
     {"LED Flashing", "LED Green", "All Motors On", "All Motors Off"}},
    {"WeDo 2.0",
     1,
     17311,
     "BLED112 Serial Port",
     true,
     true,
     &kDongleScan,
     {"LED red", "LED blue", "All Motors On", "All Motors Off"}},
};

}  // namespace

std::span<const Board> All() { return kBoards; }

const Board* Find(std::string_view name) {
  // Every request looks up the chosen board, whose name seldom changes: the
  // last name's row is kept (the rows never change).
  static std::string lastName;
  static const Board* lastRow = nullptr;
  if (lastRow && name == lastName) return lastRow;
  for (const Board& board : kBoards)
    if (platform::TextEquals(board.name, name)) {
      lastName = name;
      lastRow = &board;
      return &board;
    }
  return nullptr;
}

const Board* AtListRow(int row) {
  for (const Board& board : kBoards)
    if (board.listRow >= 0 && board.listRow == row) return &board;
  return nullptr;
}

int ListRows() {
  int rows = 0;
  for (const Board& board : kBoards)
    if (board.listRow >= 0) ++rows;
  return rows;
}

int32_t HttpPort(const Board& board) { return board.httpPort + testPortOffset; }

}  // namespace BoardCatalogue
