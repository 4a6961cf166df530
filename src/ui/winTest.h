#pragma once

#include <QDialog>
#include <array>
#include <string>

class QPushButton;

// The device test window: four buttons whose captions (the board's catalogue
// row) and actions (its module's TestButton and TestClose) follow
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
