/*
 * Pick arms a 10 ms timer, and each tick runs Look, which returns until the chooser is visible and
 * lists a matching row. Look then stops the timer, so one Pick gives one answer, and records the
 * rows and the status text before it clicks a button. The ticks need a running Qt event loop.
 */
#include "e2e/chooser_answer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/BLE_SelectMac_Window.h"
#include "ui/winMain.h"

namespace e2e {

ChooserAnswer::ChooserAnswer() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
}

void ChooserAnswer::Pick(const std::string& macText) {
  wanted_ = macText;
  answered = false;
  rows.clear();
  timer_.start();
}

void ChooserAnswer::Look() {
  if (!BLE_SelectMac_Window::exists()) return;
  BLE_SelectMac_Window& chooser = BLE_SelectMac_Window::instance();
  if (!chooser.isVisible()) return;
  int wantedRow = -1;
  // An empty wanted_ is a prefix of every row, so one listed device is enough to get past the
  // check below and on to Cancel.
  for (int i = 0; i < chooser.lstMacAddress->count(); ++i)
    if (chooser.lstMacAddress->item(i)->text().startsWith(QString::fromStdString(wanted_))) wantedRow = i;
  if (wantedRow < 0 || chooser.lstMacAddress->count() == 0) return;

  timer_.stop();
  answered = true;
  for (int i = 0; i < chooser.lstMacAddress->count(); ++i)
    rows.push_back(chooser.lstMacAddress->item(i)->text().toStdString());
  statusWhileShown = winMain::instance().txtLedStatus->text().toStdString();
  if (wanted_.empty()) {
    chooser.btnCancel->click();
  } else {
    chooser.lstMacAddress->setCurrentRow(wantedRow);
    chooser.btnSelect->click();
  }
}

}  // namespace e2e
