/*
 * Shows a window of buttons that try out the current board, and passes each press to that board's
 * module. gTest holds the open window: instance() creates it when there is none, and closing or
 * destroying it clears the pointer so that the next call builds a fresh one. The constructor makes
 * the buttons and then, through Event_Open, puts the board's captions on them, so App::useBoard
 * must be set beforehand. Closing notifies the module once, ends the wait in ShowModal and lets Qt
 * delete the window.
 */
#include "ui/winTest.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

#include "bridge/BoardModules.h"
#include "core/App.h"
#include "core/BoardCatalogue.h"
#include "platform/event_loop.h"
#include "platform/text.h"
#include "ui/winMain.h"

namespace {

winTest* gTest = nullptr;

struct Button {
  const char* name;
  int left, top, width;
  const char* caption;
};

constexpr Button kButtons[] = {
    {"btn1", 20, 14, 289, "Motor 1 on"},   {"btn2", 20, 56, 289, "Motor 1 off"}, {"btn3", 20, 98, 289, "Motor 2 on"},
    {"btn4", 20, 140, 289, "Motor 2 Off"}, {"btnClose", 205, 182, 104, "Close"},
};
constexpr int kButtonHeight = 30;

}  // namespace

winTest& winTest::instance() {
  if (!gTest) gTest = new winTest();
  return *gTest;
}

bool winTest::exists() { return gTest != nullptr; }

winTest::winTest() : QDialog(nullptr) {
  setObjectName("winTest");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle("Test");
  setFixedSize(329, 223);

  // Same order and length as kButtons: row i creates the button stored through targets[i], so a
  // new button needs an entry in both.
  QPushButton** targets[] = {&btn1, &btn2, &btn3, &btn4, &btnClose};
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const Button& b = kButtons[i];
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setGeometry(b.left, b.top, b.width, kButtonHeight);
    // Keeps the Enter key from pressing a button, which in a dialog it otherwise could.
    button->setAutoDefault(false);
    *targets[i] = button;
  }
  // Keyboard order of the design: the second button comes first.
  setTabOrder(btn2, btn1);
  setTabOrder(btn1, btn3);
  setTabOrder(btn3, btn4);
  setTabOrder(btn4, btnClose);

  connect(btn1, &QPushButton::clicked, this, [this] { btn1_Action(); });
  connect(btn2, &QPushButton::clicked, this, [this] { btn2_Action(); });
  connect(btn3, &QPushButton::clicked, this, [this] { btn3_Action(); });
  connect(btn4, &QPushButton::clicked, this, [this] { btn4_Action(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Action(); });

  Event_Open();
}

winTest::~winTest() {
  // Covers a window destroyed without being closed. The comparison protects the pointer to a newer
  // window opened meanwhile.
  if (gTest == this) gTest = nullptr;
}

std::array<std::string, 4> winTest::CaptionsFor(const std::string& useBoard) {
  std::array<std::string, 4> captions;
  // An unknown board, or a null caption in its row, leaves the entry empty.
  if (const BoardCatalogue::Board* row = BoardCatalogue::Find(useBoard))
    for (size_t i = 0; i < captions.size(); ++i)
      if (row->testCaptions[i]) captions[i] = row->testCaptions[i];
  return captions;
}

void winTest::Event_Open() {
  move(winMain::instance().pos());
  const auto captions = CaptionsFor(App::useBoard);
  QPushButton* buttons[] = {btn1, btn2, btn3, btn4};
  for (size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].empty()) buttons[i]->setText(QString::fromStdString(captions[i]));
}

void winTest::Press(int button) {
  // A board without a module, or a module without this callback, makes the press do nothing.
  if (const BoardModule* board = BoardModules::Find(App::useBoard); board && board->TestButton)
    board->TestButton(button);
}

void winTest::Event_Close() {
  if (const BoardModule* board = BoardModules::Find(App::useBoard); board && board->TestClose) board->TestClose();
}

void winTest::btnClose_Action() { close(); }

void winTest::closeEvent(QCloseEvent* e) {
  // A second close event must not run TestClose again. gTest is cleared here because Qt deletes
  // the window only later, and until then instance() would return a window already closed.
  if (!closed_) {
    closed_ = true;
    if (gTest == this) gTest = nullptr;
    Event_Close();
  }
  QDialog::closeEvent(e);
}

void winTest::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  // Turns null when the window is deleted, so the wait ends without reading closed_ from a
  // destroyed object.
  QPointer<winTest> self(this);
  platform::WaitUntil([&] { return !self || self->closed_; }, -1);
}
