#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QListWidget;
class QPushButton;

namespace platform {
class Timer;
}

// The small modal window in which the user picks one BLE device while the
// dongle scans. It knows nothing of BLE: it lists the rows it is given
// ("address - name") and hands back the address cut from the chosen row.
class BLE_SelectMac_Window : public QDialog {
  Q_OBJECT
 public:
  // The one open chooser; creates (and shows) a new one when none is open.
  // A chooser closed by its buttons is gone, so the next call makes a fresh one.
  static BLE_SelectMac_Window& instance();
  // True while a chooser is open (does not create one).
  static bool exists();
  // An open chooser answers as its Cancel does; nothing when none is open.
  static void CancelOpen();

  // Where Connect and Cancel put their result: the chosen address, or "" for
  // Cancel (any other close answers as Cancel does). The main window installs
  // its keeper of the answer here when the BLE link opens a chooser.
  static inline std::function<void(const std::string& address)> ResultSink;

  // One row: the device address, " - ", the device name.
  void addItem(const std::string& row);
  // Visible and in front, without blocking.
  void Show();
  // Waits until Connect or Cancel closes the window; the event loop keeps
  // running (serial data brings rows meanwhile). Inside a cooperative thread
  // it yields instead of nesting a loop.
  void ShowModal();

  QListWidget* lstMacAddress = nullptr;
  QPushButton* btnSelect = nullptr;
  QPushButton* btnCancel = nullptr;
  platform::Timer* Timer1 = nullptr;

  void btnSelect_Action();
  void btnCancel_Action();
  void Timer1_Action() {}

  // The address part of a row: the text before its first "-", trimmed
  // (addresses never hold "-", device names may).
  static std::string AddressOfRow(const std::string& row);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  BLE_SelectMac_Window();
  ~BLE_SelectMac_Window() override;
  void Event_Open();
  // Hands the result over and closes the window.
  void Finish(const std::string& result);
  // Hands the result over; the window's close follows.
  void Answer(const std::string& result);

  bool closing_ = false;
};
