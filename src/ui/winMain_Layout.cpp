// The main window's controls with their design values, and the wiring of
// their events to the window's handlers.
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bridge/ComLink.h"
#include "bridge/SerialLink.h"
#include "bridge/SocketHandler.h"
#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/Earth.h"
#include "core/LinkLabel.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "ui/Canvas.h"
#include "ui/Oval.h"
#include "ui/winMain.h"

namespace {

// QColor ignores the top byte of a QRgb and makes the colour opaque, so these values need no alpha
// part.
constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kLinkBlue = 0x0000FF, kGrey = 0x808080;
constexpr int kBaud4800 = 6;  // the design speed; every board sets its own before opening

// Design places are window coordinates, also for controls inside a group box.
template <class W>
W* Make(QWidget* window, QWidget* container, const char* name, int left, int top, int width, int height) {
  // The parent is the group box when there is one, else the window. Qt deletes the control with
  // its parent, so the returned pointer must not be deleted by hand.
  auto* w = new W(container ? container : window);
  w->setObjectName(name);
  // Qt places a child relative to its parent, so the group box's own position is taken off:
  // btnDisconnect, designed at 134, 360 in the box at 18, 295, lands at 116, 65 inside it. The box
  // must therefore have its final place before its contents are made.
  const QPoint origin = container ? container->pos() : QPoint(0, 0);
  w->setGeometry(left - origin.x(), top - origin.y(), width, height);
  return w;
}

// Labels draw with WindowText and entry fields with Text, so both roles are set and one helper
// serves either. Working on a copy of the widget's palette keeps its other colours.
void SetTextColour(QWidget* w, QRgb colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, QColor(colour));
  p.setColor(QPalette::Text, QColor(colour));
  w->setPalette(p);
}

// Text and background are set as a pair; with only one of them fixed, a dark desktop palette could
// leave the field unreadable.
void SetBlackOnWhite(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, QColor(kBlack));
  p.setColor(QPalette::Base, QColor(kWhite));
  w->setPalette(p);
}

// A null group would place the link on the window itself. Links made with visible false keep their
// place and text and only need showing later.
LinkLabel* MakeLink(QWidget* window, QWidget* group, const char* name, int left, int top, int width, const char* text,
                    bool visible) {
  auto* link = Make<LinkLabel>(window, group, name, left, top, width, 20);
  SetTextColour(link, kLinkBlue);
  link->SetText(text);
  link->setVisible(visible);
  return link;
}

}  // namespace

// Must run once and before WireEvents, which uses the pointers set here. No handler is connected
// yet, so filling a list or selecting a row here sets off none of the window's change handlers.
void winMain::CreateControls() {
  grpConnectedMode = Make<QGroupBox>(this, nullptr, "grpConnectedMode", 18, 295, 443, 110);
  grpConnectedMode->setTitle("Connection");
  QGroupBox* const connection = grpConnectedMode;

  btnDisconnect = Make<AutoSizePushButton>(this, connection, "btnDisconnect", 134, 360, 85, 30);
  // Through the button's own text property: the window translation reads it.
  btnDisconnect->SetText("Disconnect");
  btnDisconnect->GroupName = "Connected";
  btnDisconnect->MinimumWidth = 50;

  btnConnect = Make<AutoSizePushButton>(this, connection, "btnConnect", 29, 360, 85, 30);
  btnConnect->SetText("Connect");
  btnConnect->GroupName = "Connected";
  btnConnect->MinimumWidth = 50;

  ledCommsLinkStatus = Make<Oval>(this, connection, "ledCommsLinkStatus", 37, 328, 13, 13);
  {
    // The indicator starts out red, through the Window role of its palette.
    QPalette p = ledCommsLinkStatus->palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    ledCommsLinkStatus->setPalette(p);
  }

  txtLedStatus = Make<QLineEdit>(this, connection, "txtLedStatus", 71, 324, 370, 22);
  // Read-only still lets the user select and copy the status text, which disabling the field would
  // not.
  txtLedStatus->setReadOnly(true);
  SetBlackOnWhite(txtLedStatus);

  btnTest = Make<QPushButton>(this, connection, "btnTest", 348, 360, 85, 30);
  btnTest->setText("Test");
  btnTest->setEnabled(false);

  grpTarget = Make<QGroupBox>(this, nullptr, "grpTarget", 18, 14, 443, 261);
  grpTarget->setTitle("Target");
  QGroupBox* const target = grpTarget;

  cboComPort = Make<QComboBox>(this, target, "cboComPort", 110, 102, 307, 28);
  // The order matters: a combo box accepts a completer setting only once it is editable, and
  // becoming editable gives it a default one. With that removed and NoInsert set, typed text is
  // neither completed nor added as a row. RefreshMacPorts also needs the box editable, since it
  // writes into the edit field.
  cboComPort->setEditable(true);
  cboComPort->setCompleter(nullptr);
  cboComPort->setInsertPolicy(QComboBox::NoInsert);

  lblComPort = Make<AutoSizeLabel>(this, target, "lblComPort", 29, 80, 100, 20);
  SetTextColour(lblComPort, kBlack);
  lblComPort->SetText("COM Port");

  popBoard = Make<QComboBox>(this, target, "popBoard", 29, 40, 307, 28);

  btnHelp = Make<QPushButton>(this, target, "btnHelp", 348, 36, 85, 30);
  btnHelp->setText("Help");

  // Lies on the same row as cboComPort and overlaps it from 110 to 336. Being made later, it is
  // the upper one while both are visible.
  popComPort = Make<QComboBox>(this, target, "popComPort", 29, 102, 307, 28);

  lnkRefresh = MakeLink(this, target, "lnkRefresh", 29, 133, 404, "Refresh Port List", true);

  popTemplateFiles = Make<QComboBox>(this, target, "popTemplateFiles", 29, 200, 307, 28);
  // The list and its Open and Save buttons start disabled; popTemplateFiles_Open enables all three
  // together once it has found at least one template.
  popTemplateFiles->setEnabled(false);

  lblTemplate = Make<AutoSizeLabel>(this, target, "lblTemplate", 29, 177, 307, 20);
  SetTextColour(lblTemplate, kBlack);
  lblTemplate->SetText("Template for New Scratch Project");

  btnOpenTemplateFile = Make<QPushButton>(this, target, "btnOpenTemplateFile", 348, 235, 85, 30);
  btnOpenTemplateFile->setText("Open");
  btnOpenTemplateFile->setEnabled(false);

  lnkOpenDeviceManager = MakeLink(this, target, "lnkOpenDeviceManager", 29, 152, 404, "Open Device Manager", true);
  lnkBLED112 = MakeLink(this, target, "lnkBLED112", 231, 80, 220, "BLED112 Info...", false);
  lnkBLEDReset = MakeLink(this, target, "lnkBLEDReset", 348, 105, 97, "Reset BLED112", false);

  btnSaveTemplateFile = Make<QPushButton>(this, target, "btnSaveTemplateFile", 348, 195, 85, 30);
  btnSaveTemplateFile->setText("Save");
  btnSaveTemplateFile->setEnabled(false);

  txtDebug = Make<QPlainTextEdit>(this, nullptr, "txtDebug", 473, 22, 258, 376);
  txtDebug->setReadOnly(true);
  // Without bars the text can still be scrolled by wheel and keyboard.
  txtDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetBlackOnWhite(txtDebug);

  lblVersion = Make<QLabel>(this, nullptr, "lblVersion", 483, 402, 248, 18);
  lblVersion->setText("Veltrix Version %1");
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblVersion->setAutoFillBackground(true);
  SetTextColour(lblVersion, kGrey);

  ComPort = new platform::SerialPort(this);
  ComPort->setObjectName("ComPort");
  ComPort->setBaud(kBaud4800);
  ComPort->setXON(false);
  ComPort->setCTS(false);
  ComPort->setDTR(false);

  PollTimer = new platform::Timer(this);
  PollTimer->setObjectName("PollTimer");
  // Same period as tmrCoast below, but this timer stays off until its mode is changed elsewhere.
  PollTimer->setPeriod(1000);
  PollTimer->setMode(platform::Timer::kModeOff);

  // Running from creation on, so its action clears the coasting state once
  // about a second after start-up and then stops itself.
  tmrCoast = new platform::Timer(this);
  tmrCoast->setObjectName("tmrCoast");
  tmrCoast->setPeriod(1000);
  tmrCoast->setMode(platform::Timer::kModeMultiple);

  Socket = new SocketHandler(this);
  Socket->setObjectName("Socket");
  Socket->MaximumSocketsConnected = 10;
  Socket->MinimumSocketsAvailable = 2;
  Socket->setPort(0);

  imgLanguages = Make<Canvas>(this, nullptr, "imgLanguages", 18, 410, 18, 18);
  imgLanguages->setBackdrop(Earth());

  // Place and row are provisional: imgLanguages_MouseDown moves the list beside the globe and sets
  // its width each time it shows it, and popupLanguages_Open replaces the single row.
  popupLanguages = Make<QComboBox>(this, nullptr, "popupLanguages", 18, 410, 80, 18);
  popupLanguages->addItem("English");
  popupLanguages->setCurrentIndex(0);
  popupLanguages->setVisible(false);

  // Keyboard order within each container, as designed.
  setTabOrder(btnConnect, btnDisconnect);
  // Each call puts its second control straight after its first, so the pairs must form a chain in
  // this order; swapping calls would break the sequence.
  setTabOrder(btnDisconnect, btnTest);
  setTabOrder(btnTest, txtLedStatus);
  setTabOrder(cboComPort, popBoard);
  setTabOrder(popBoard, btnHelp);
  setTabOrder(btnHelp, popComPort);
  setTabOrder(popComPort, popTemplateFiles);
  setTabOrder(popTemplateFiles, btnOpenTemplateFile);
  setTabOrder(btnOpenTemplateFile, btnSaveTemplateFile);
}

// Needs the controls from CreateControls and must run only once, since a second run would connect
// the Qt signals again and each click would run its handler twice. Qt's own widgets are wired by
// signals, the program's own classes by their callback members.
void winMain::WireEvents() {
  connect(btnDisconnect, &QPushButton::clicked, this, [this] { btnDisconnect_Action(); });
  connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnect_Action(); });
  connect(btnTest, &QPushButton::clicked, this, [this] { btnTest_Action(); });
  // This signal also comes when code changes the row, not just the user, so filling popBoard or
  // selecting in it can run popBoard_Change.
  connect(popBoard, &QComboBox::currentIndexChanged, this, [this] { popBoard_Change(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Action(); });
  lnkRefresh->Action = [this] { lnkRefresh_Action(); };
  connect(btnOpenTemplateFile, &QPushButton::clicked, this, [this] { btnOpenTemplateFile_Action(); });
  lnkOpenDeviceManager->Action = [this] { lnkOpenDeviceManager_Action(); };
  lnkBLED112->Action = [this] { lnkBLED112_Action(); };
  lnkBLEDReset->Action = [this] { ResetBLED112(); };
  connect(btnSaveTemplateFile, &QPushButton::clicked, this, [this] { btnSaveTemplateFile_Action(); });
  ComPort->DataAvailable = [this] { ComPort_DataAvailable(); };
  SerialLink::Watch(*ComPort);
  PollTimer->Action = [this] { PollTimer_Action(); };
  tmrCoast->Action = [this] { tmrCoast_Action(); };
  imgLanguages->MouseDown = [this](int x, int y) { return imgLanguages_MouseDown(x, y); };
  imgLanguages->MouseEnter = [this] { imgLanguages_MouseEnter(); };
  imgLanguages->MouseExit = [this] { imgLanguages_MouseExit(); };
  // popupLanguages_Open relies on this: it leaves the index at -1 while signals are blocked, then
  // selects a row, so the handler runs even for row 0.
  connect(popupLanguages, &QComboBox::currentIndexChanged, this, [this] { popupLanguages_Change(); });
  // Choosing the row already shown raises no index change, yet still closes the list.
  connect(popupLanguages, &QComboBox::activated, this, [this] { popupLanguages_Change(); });

  // Pointer entering these (moving over the links) hides the language list.
  QWidget* hideOnEnter[] = {grpConnectedMode, btnDisconnect,    btnConnect,  ledCommsLinkStatus,  txtLedStatus,
                            btnTest,          grpTarget,        cboComPort,  lblComPort,          popBoard,
                            popComPort,       popTemplateFiles, lblTemplate, btnOpenTemplateFile, btnSaveTemplateFile,
                            txtDebug,         lblVersion};
  // lblVersion is needed here for a second reason: eventFilter also picks up its mouse presses.
  for (QWidget* w : hideOnEnter) w->installEventFilter(this);
  // The text area and combo boxes report the pointer on their inner parts.
  txtDebug->viewport()->installEventFilter(this);
  for (LinkLabel* link : {lnkRefresh, lnkOpenDeviceManager, lnkBLED112, lnkBLEDReset}) {
    // Without tracking, Qt reports pointer moves only while a button is held, and moving over a
    // link would go unnoticed.
    link->setMouseTracking(true);
    link->installEventFilter(this);
  }
  // Watched for its loss of focus; eventFilter leaves its Enter events alone.
  popupLanguages->installEventFilter(this);

  InstallBoardHost();
}

// Returning true would keep the event from its control. Only a press on lblVersion can decide that
// here; the other cases act and then pass the event on, so the controls behave as usual.
bool winMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      // The list itself is excepted, or it would vanish as soon as the pointer reached it.
      if (watched != popupLanguages) HideLanguageList();
      break;
    case QEvent::MouseMove:
      // Moves also arrive from other watched widgets, such as the text area's viewport; only those
      // over links count.
      if (qobject_cast<LinkLabel*>(watched)) HideLanguageList();
      break;
    case QEvent::FocusOut:
      // Opening its own drop-down takes the focus too; that is no loss.
      if (watched == popupLanguages && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        popupLanguages_LostFocus();
      break;
    case QEvent::MouseButtonPress:
      if (watched == lblVersion) {
        // The position is relative to the label, not the window, and is rounded to whole pixels.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return lblVersion_MouseDown(at.x(), at.y());
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// Hiding a hidden list changes nothing, so eventFilter can call this on every move.
void winMain::HideLanguageList() { popupLanguages->setVisible(false); }

void winMain::popupLanguages_LostFocus() { HideLanguageList(); }
