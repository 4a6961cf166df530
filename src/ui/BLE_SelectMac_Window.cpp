#include "ui/BLE_SelectMac_Window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "platform/event_loop.h"
#include "platform/timer.h"
#include "core/Utility.h"
#include "ui/winMain.h"

namespace {

// Does not own the window, which deletes itself on closing; Finish or the destructor resets this
// pointer.
BLE_SelectMac_Window* gChooser = nullptr;

constexpr int kWidth = 382, kHeight = 234;
// The buttons keep their distance from the bottom edge as the window grows.
constexpr int kButtonGapBelow = kHeight - 192;
// 234 - 180 leaves 54 pixels under the list, so at the starting height resizeEvent gives 234 - 20
// - 54 = 160 again.
constexpr int kListGapBelow = kHeight - (20 + 160);
constexpr int kListGapRight = kWidth - (20 + 342);

}  // namespace

BLE_SelectMac_Window& BLE_SelectMac_Window::instance() {
  if (!gChooser) {
    gChooser = new BLE_SelectMac_Window();
    gChooser->Event_Open();
    gChooser->show();
  }
  return *gChooser;
}

// Asks without side effects, whereas instance() would create and show a window.
bool BLE_SelectMac_Window::exists() { return gChooser != nullptr; }

void BLE_SelectMac_Window::CancelOpen() {
  if (gChooser) gChooser->btnCancel_Action();
}

BLE_SelectMac_Window::BLE_SelectMac_Window() : QDialog(nullptr) {
  setObjectName("BLE_SelectMac_Window");
  setAttribute(Qt::WA_DeleteOnClose);
  // A modal frame without close, minimise or maximise buttons: only Connect
  // and Cancel end the choice. Modal from its first showing: the modality of
  // a window already shown would only count from its next.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle("Select");
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(kWidth, kHeight);

  lstMacAddress = new QListWidget(this);
  lstMacAddress->setObjectName("lstMacAddress");
  lstMacAddress->setGeometry(20, 20, 342, 160);
  lstMacAddress->setSelectionMode(QAbstractItemView::SingleSelection);
  lstMacAddress->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstMacAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  btnSelect = new QPushButton("Connect", this);
  btnSelect->setObjectName("btnSelect");
  btnSelect->setGeometry(196, 192, 80, 30);
  btnSelect->setAutoDefault(false);
  btnSelect->setDefault(true);

  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(282, 192, 80, 30);
  btnCancel->setAutoDefault(false);

  Timer1 = new platform::Timer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setPeriod(1000);
  Timer1->setMode(platform::Timer::kModeMultiple);

  setTabOrder(lstMacAddress, btnSelect);
  setTabOrder(btnSelect, btnCancel);

  connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelect_Action(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Action(); });
  Timer1->Action = [this] { Timer1_Action(); };
}

BLE_SelectMac_Window::~BLE_SelectMac_Window() {
  // A replacement may already exist when this window is finally deleted, and its pointer must
  // survive.
  if (gChooser == this) gChooser = nullptr;
}

void BLE_SelectMac_Window::Event_Open() {
  QWidget& main = winMain::instance();
  move(main.pos());
  lstMacAddress->clear();
  btnSelect->setEnabled(false);
}

void BLE_SelectMac_Window::addItem(const std::string& row) {
  lstMacAddress->addItem(QString::fromStdString(row));
  btnSelect->setEnabled(true);
  // Only the first row is selected automatically, so later arrivals do not move the user's choice.
  if (lstMacAddress->count() == 1) lstMacAddress->setCurrentRow(0);
}

void BLE_SelectMac_Window::Show() {
  show();
  raise();
  activateWindow();
}

void BLE_SelectMac_Window::ShowModal() {
  Show();
  QPointer<BLE_SelectMac_Window> self(this);
  platform::WaitUntil([&] { return !self || self->closing_; }, -1);
}

std::string BLE_SelectMac_Window::AddressOfRow(const std::string& row) {
  // "AB:CD - Robot" has its first dash at index 6, giving "AB:CD " and, trimmed, "AB:CD". Without
  // a dash the whole row is used, so an address must not contain one itself.
  return Utility::Trim(row.substr(0, row.find('-')));
}

void BLE_SelectMac_Window::btnSelect_Action() {
  std::string row;
  // A current item need not be selected; in that case row stays empty and the result is the same
  // as for Cancel.
  if (QListWidgetItem* item = lstMacAddress->currentItem(); item && item->isSelected())
    row = item->text().toStdString();
  Finish(AddressOfRow(row));
}

void BLE_SelectMac_Window::btnCancel_Action() { Finish(""); }

void BLE_SelectMac_Window::Finish(const std::string& result) {
  Answer(result);
  close();
}

void BLE_SelectMac_Window::Answer(const std::string& result) {
  if (ResultSink) ResultSink(result);
  closing_ = true;
  // The next access makes a fresh chooser even before this one is deleted.
  if (gChooser == this) gChooser = nullptr;
}

void BLE_SelectMac_Window::keyPressEvent(QKeyEvent* e) {
  // No button answers Escape; Return goes to Connect through the dialog.
  if (e->key() == Qt::Key_Escape) {
    // QDialog would reject the dialog on Escape, bypassing Finish and leaving ResultSink without a
    // result.
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void BLE_SelectMac_Window::closeEvent(QCloseEvent* e) {
  // A close that is not its buttons' own (the program's end, a termination
  // signal closing every window) answers as Cancel does.
  if (!closing_) Answer("");
  QDialog::closeEvent(e);
}

void BLE_SelectMac_Window::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  lstMacAddress->setGeometry(20, 20, width() - 20 - kListGapRight, height() - 20 - kListGapBelow);
  btnSelect->move(196, height() - kButtonGapBelow);
  btnCancel->move(282, height() - kButtonGapBelow);
}
