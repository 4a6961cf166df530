#pragma once
// Plays the user at the BLE device chooser of the real main window: while
// armed it watches for the chooser, and once the wanted device is listed it
// selects that row and presses Connect; with no address wanted it presses
// Cancel once a device is listed. What the window showed at that moment is
// kept for the test.
#include <QTimer>
#include <string>
#include <vector>

namespace e2e {

class ChooserAnswer {
 public:
  ChooserAnswer();

  // Answer the next chooser with this device ("" for Cancel).
  void Pick(const std::string& macText);

  bool answered = false;
  std::vector<std::string> rows;  // the chooser's rows when it was answered
  std::string statusWhileShown;  // the main window's status line then

 private:
  void Look();

  QTimer timer_;
  std::string wanted_;
};

}  // namespace e2e
