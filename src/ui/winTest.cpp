#include "ui/winTest.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <map>

#include "core/App.h"
#include "platform/event_loop.h"
#include "platform/text.h"
#include "ui/winMain.h"

namespace {

winTest* gTest = nullptr;

struct NamedRow {
  std::string board;
  TestRows::Row row;
};

std::vector<NamedRow>& Rows() {
  static std::vector<NamedRow> rows;
  return rows;
}

struct CaptionRow {
  const char* boards[3];
  std::array<const char*, 4> captions;
};

// Boards whose buttons keep the design captions ("PicoBoard", "WeDo") have no row.
constexpr CaptionRow kCaptions[] = {
    {{"Sphero", "Ollie", "BB8"}, {"Tail Light On", "Tail Light Off", "Change Heading", "Test Colours"}},
    {{"NXT"}, {"Motor A On", "Motor A Off", "Test Sensors 1 and 3", "Play Tone"}},
    {{"NXT with MotorControl22"}, {"Motor A Forward 360", "Motor A Reverse 360", "Test Sensors 1 and 3", "Play Tone"}},
    {{"EV3"}, {"Motor A Forward 360", "Motor A Reverse 360", "Flash LED orange", "Play Tone"}},
    {{"Tolvane Board"}, {"Motor A On", "Motor A Off", "Motor B On", "Motor B Off"}},
    {{"SBrick"}, {"LED Flashing", "LED Green", "All Motors On", "All Motors Off"}},
    {{"WeDo 2.0"}, {"LED red", "LED blue", "All Motors On", "All Motors Off"}},
};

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

namespace TestRows {

void Install(const std::string& board, Row row) {
  for (auto& r : Rows()) {
    if (platform::TextEquals(r.board, board)) {
      r.row = std::move(row);
      return;
    }
  }
  Rows().push_back({board, std::move(row)});
}

const Row* Find(const std::string& useBoard) {
  for (const auto& r : Rows())
    if (platform::TextEquals(r.board, useBoard)) return &r.row;
  return nullptr;
}

}  // namespace TestRows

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

  QPushButton** targets[] = {&btn1, &btn2, &btn3, &btn4, &btnClose};
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const Button& b = kButtons[i];
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setGeometry(b.left, b.top, b.width, kButtonHeight);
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
  if (gTest == this) gTest = nullptr;
}

std::array<std::string, 4> winTest::CaptionsFor(const std::string& useBoard) {
  for (const auto& row : kCaptions)
    for (const char* board : row.boards)
      if (board && platform::TextEquals(board, useBoard))
        return {row.captions[0], row.captions[1], row.captions[2], row.captions[3]};
  return {};
}

void winTest::Event_Open() {
  move(winMain::instance().pos());
  const auto captions = CaptionsFor(App::useBoard);
  QPushButton* buttons[] = {btn1, btn2, btn3, btn4};
  for (size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].empty()) buttons[i]->setText(QString::fromStdString(captions[i]));
}

void winTest::Press(int button) {
  if (const TestRows::Row* row = TestRows::Find(App::useBoard); row && row->press) row->press(button);
}

void winTest::Event_Close() {
  if (const TestRows::Row* row = TestRows::Find(App::useBoard); row && row->close) row->close();
}

void winTest::btnClose_Action() { close(); }

void winTest::closeEvent(QCloseEvent* e) {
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
  QPointer<winTest> self(this);
  platform::WaitUntil([&] { return !self || self->closed_; }, -1);
}
