/*
 * Answers the chooser from a timer, because the code that opened it is held in the modal window
 * until a button is pressed, while the window's event loop still runs timers.
 */
#include "sim/ble_chooser_answer.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/event_loop.h"
#include "ui/BLE_SelectMac_Window.h"

namespace sim {
namespace {

constexpr int kLookEveryMs = 5;

}  // namespace

ChooserAnswer::ChooserAnswer(Pick pick) : pick_(std::move(pick)) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
  timer_.start(kLookEveryMs);
}

std::optional<int> ChooserAnswer::FirstRow(const std::vector<std::string>& rows) {
  if (rows.empty()) return std::nullopt;
  return 0;
}

void ChooserAnswer::Look() {
  // Only a chooser shown modally waits for an answer.
  if (!BLE_SelectMac_Window::exists() || !BLE_SelectMac_Window::instance().isModal()) {
    modalSince_ = -1;
    return;
  }
  BLE_SelectMac_Window& chooser = BLE_SelectMac_Window::instance();
  if (modalSince_ < 0) modalSince_ = platform::Milliseconds();
  std::vector<std::string> rows;
  for (int i = 0; i < chooser.lstMacAddress->count(); ++i)
    rows.push_back(chooser.lstMacAddress->item(i)->text().toStdString());
  std::optional<int> row = pick_(rows);
  // pick_ is asked first, so a row that arrives on the very last look still wins over giving up.
  if (!row && platform::Milliseconds() - modalSince_ > kGiveUpMs) row = kCancel;
  if (!row) return;
  // The records are made before the click, since click() runs the window's handlers before it
  // returns.
  modalSince_ = -1;
  rowsAnswered = rows;
  ++answers;
  if (*row == kCancel) {
    chooser.btnCancel->click();
    return;
  }
  chooser.lstMacAddress->setCurrentRow(*row);
  chooser.btnSelect->click();
}

}  // namespace sim
