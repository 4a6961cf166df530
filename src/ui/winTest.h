#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QPushButton;

// What each board does with the four test buttons and on closing. A board's
// own code installs its row; a board without a row gets buttons that do nothing.
namespace TestRows {

struct Row {
  // button is 1..4 for btn1..btn4.
  std::function<void(int button)> press;
  std::function<void()> close;
};

// Replaces an earlier row of the same board name (names ignore letter case).
void Install(const std::string& board, Row row);
// The row whose board name equals useBoard ignoring letter case, or nullptr.
const Row* Find(const std::string& useBoard);

}  // namespace TestRows

// The device test window: four buttons whose captions and actions follow
// App::useBoard, and a Close button. Not translated.
class winTest : public QDialog {
  Q_OBJECT
 public:
  // The open test window, or a new one (not shown yet).
  static winTest& instance();
  static bool exists();

  // Modal until closed; timers, sockets and serial data keep being served.
  void ShowModal();

  QPushButton* btn1 = nullptr;
  QPushButton* btn2 = nullptr;
  QPushButton* btn3 = nullptr;
  QPushButton* btn4 = nullptr;
  QPushButton* btnClose = nullptr;

  void btn1_Action() { Press(1); }
  void btn2_Action() { Press(2); }
  void btn3_Action() { Press(3); }
  void btn4_Action() { Press(4); }
  void btnClose_Action();

  // The captions a board gives the four buttons; empty entries keep the
  // design caption. All four empty for a board without captions of its own.
  static std::array<std::string, 4> CaptionsFor(const std::string& useBoard);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  winTest();
  ~winTest() override;
  void Event_Open();
  void Event_Close();
  void Press(int button);

  bool closed_ = false;
};
