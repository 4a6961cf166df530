#pragma once
// Plays the user at the BLE device chooser: while a chooser is open it looks
// at its rows every few milliseconds and, once pick() names a row, selects it
// and presses Connect (kCancel presses Cancel). The rows arrive while the
// chooser is shown, so a test can wait for the device it expects. A chooser
// still unanswered after kGiveUpMs gets Cancel, so a test that waits for a
// device that never comes ends by itself.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class ChooserAnswer : public QObject {
 public:
  static constexpr int kCancel = -1;
  static constexpr int kGiveUpMs = 10000;
  using Pick = std::function<std::optional<int>(const std::vector<std::string>& rows)>;

  explicit ChooserAnswer(Pick pick);

  // The first row as soon as there is one.
  static std::optional<int> FirstRow(const std::vector<std::string>& rows);

  // The chooser's rows when it was answered (empty before).
  std::vector<std::string> rowsAnswered;
  int answers = 0;

 private:
  void Look();
  Pick pick_;
  QTimer timer_;
  int64_t modalSince_ = -1;  // when the chooser now shown became modal
};

}  // namespace sim
