#pragma once
// Answers the real BLE device chooser as the user does: waits until it shows
// the row of the wanted address (and, for a robot of the other kind, its
// rows too), selects that row and presses Connect. Records the rows it saw.
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "ui/BLE_SelectMac_Window.h"

namespace spherotest {

class ChooserAnswer {
 public:
  ChooserAnswer(std::string address, size_t rowsWanted = 1) : address_(std::move(address)), rowsWanted_(rowsWanted) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }

  std::vector<std::string> rows;

 private:
  void Look() {
    if (!BLE_SelectMac_Window::exists()) return;
    BLE_SelectMac_Window& w = BLE_SelectMac_Window::instance();
    if (static_cast<size_t>(w.lstMacAddress->count()) < rowsWanted_) return;
    rows.clear();
    int chosen = -1;
    for (int i = 0; i < w.lstMacAddress->count(); ++i) {
      rows.push_back(w.lstMacAddress->item(i)->text().toStdString());
      if (rows.back().rfind(address_, 0) == 0) chosen = i;
    }
    if (chosen < 0) return;
    timer_.stop();
    w.lstMacAddress->setCurrentRow(chosen);
    w.btnSelect->click();
  }

  std::string address_;
  size_t rowsWanted_;
  QTimer timer_;
};

}  // namespace spherotest
