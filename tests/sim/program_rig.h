#pragma once
// The real program offscreen, as a test starts it: a private home and
// settings folder, every board family installed, board ports moved to the
// test base (so a copy of Veltrix running on the same machine is never
// met), dialogs answered at once and recorded, opened files and addresses
// recorded instead of launched, and a pretend HID backend. Whatever it
// installs it removes again when it goes.
#include <filesystem>
#include <string>
#include <vector>

#include "sim/dialog_recorder.h"
#include "sim/hid_test_backend.h"
#include "sim/private_home.h"

class winMain;

namespace sim {

class ProgramRig {
  // First, so that everything after it sees the private home.
  PrivateHome home_;

 public:
  // Board ports in tests: the program's own plus this. Each test process
  // takes ports no other test process holds, so tests run side by side and
  // beside a running copy of the program; VELTRIX_TEST_PORT_OFFSET chooses
  // the offset instead.
  static int TestPortOffset();

  // settingsIni: the settings file's text before start-up; empty for none.
  explicit ProgramRig(const std::string& settingsIni = "");
  ~ProgramRig();
  ProgramRig(const ProgramRig&) = delete;
  ProgramRig& operator=(const ProgramRig&) = delete;

  // Start-up as main() runs it: board rows, the application's Open handler,
  // the main window.
  winMain& Open();
  // Closes the main window as the user would and runs the application's Close handler.
  void Close();

  // Selects the board-list row with this text, as the user does.
  void ChooseBoard(const std::string& board);
  // Chooses the board, types the port (for a serial board) and presses
  // Connect, as the user does. The recorded dialogs start afresh.
  void Connect(const std::string& board, const std::string& port = "");
  void Disconnect();

  // The port the program's server takes for a board in this test.
  static int HttpPort(const std::string& board);
  // True when the window's server listens on the chosen board's test port:
  // an end-to-end test then speaks to this program and no other.
  bool ServesChosenBoard() const;

  std::string StatusText() const;
  std::string Lamp() const;
  std::string LiveText() const;
  bool ConnectShown() const;

  std::filesystem::path SettingsFile() const;
  std::string ReadSettingsFile() const;
  const std::filesystem::path& home() const { return home_.path(); }

  // Lets the event loop run for about ms milliseconds.
  static void Pump(int ms);

  DialogRecorder dialogs;
  std::vector<std::string> opened;
  HidTestBackend& hid;
};

}  // namespace sim
