#include "ui/winMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "bridge/BoardHost.h"
#include "bridge/ComLink.h"
#include "bridge/SocketHandler.h"
#include "config.h"
#include "core/App.h"
#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/LinkLabel.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "ui/BLE_SelectMac_Window.h"
#include "ui/Canvas.h"
#include "ui/Oval.h"

namespace {

// The window deletes itself on close, so this pointer must be cleared before that happens.
winMain* gMain = nullptr;

std::string VersionText() {
  return std::to_string(config::kMajorVersion) + "." + std::to_string(config::kMinorVersion) + "." +
         std::to_string(config::kBugVersion);
}

}  // namespace

winMain& winMain::instance() {
  if (!gMain) {
    // Registered before the Open events run: code they reach (a board's Port
    // reading popBoard, the lamp hook) already finds this window.
    gMain = new winMain();
    // The lists are filled before Event_Open, and the window is shown only when its controls are
    // ready.
    gMain->popTemplateFiles_Open();
    gMain->popupLanguages_Open();
    gMain->Event_Open();
    gMain->show();
  }
  return *gMain;
}

bool winMain::exists() { return gMain != nullptr; }

winMain::winMain() : QWidget(nullptr) {
  setObjectName("winMain");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Veltrix");
  setFixedSize(741, 440);
  CreateControls();
  WireEvents();
}

winMain::~winMain() {
  // After a normal close the pointer is already cleared, and it may even belong to a newer window,
  // whose board operations must then stay installed.
  if (gMain == this) {
    gMain = nullptr;
    BoardHost::Remove();
  }
}

void winMain::ResetControls() {
  btnConnect->setVisible(true);
  btnDisconnect->setVisible(false);
  btnTest->setEnabled(false);
  popComPort->setEnabled(true);
  cboComPort->setEnabled(true);
  popBoard->setEnabled(true);
  liveShown_.clear();
  txtDebug->setPlainText("");
  ComLink::SetCommsLinkLed("Yellow");
}

void winMain::ShowLive(const std::string& text) {
  if (text == liveShown_) return;
  liveShown_ = text;
  txtDebug->setPlainText(QString::fromStdString(text));
}

// repaint() draws at once; update() would wait for the event loop, which a blocking caller holds
// up.
void winMain::Refresh() { repaint(); }

void winMain::ResetBLED112() {
  if (ResetBLED112Hook) ResetBLED112Hook();
}

void winMain::ShowVersion() {
  lblVersion->setText(QString::fromStdString(Foreign::Foreign("Veltrix Version %1", {VersionText()})));
}

// isHidden() reads the control's own hide flag, so the answer also holds while the window itself
// is not shown. isVisible() would then be false for both lists.
QComboBox* winMain::VisiblePortControl() const { return popComPort->isHidden() ? cboComPort : popComPort; }

void winMain::SetTitleFromPort() {
  setWindowTitle(QString::fromStdString(Foreign::Foreign(Kestrom::AppName() + " - " + Kestrom::AppDescription() + " (" +
                                                         std::to_string(Socket->Port()) + ")")));
}

void winMain::Event_Open() {
  App::FormOpened(*this, "winMain");
  ShowVersion();
  Foreign::Foreign_SetFormLanguage(*this, dEnglish);
  lblComPort->SetText(Foreign::Foreign("USB Serial Port"));
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  txtDebug->setFont(mono);
  // One port list is shown and the other hidden; VisiblePortControl tells them apart by this.
  cboComPort->setVisible(true);
  popComPort->setVisible(false);
  lnkOpenDeviceManager->SetText(Foreign::Foreign("Scan for hardware"));
  // The one further left keeps its place and the other joins it.
  if (cboComPort->x() < popComPort->x())
    popComPort->move(cboComPort->pos());
  else
    cboComPort->move(popComPort->pos());
  Utility::Init(this, cboComPort, popBoard, ledCommsLinkStatus, txtLedStatus, Socket, ComPort, PollTimer,
                {ComLink::SetCommsLinkStatus, ComLink::SetCommsLinkLed});
  SetTemplateSelection();
  // Connect and Disconnect share one place, and swapping their visibility makes them look like a
  // single button.
  btnDisconnect->move(btnConnect->pos());
  btnConnect->setVisible(true);
  btnDisconnect->setVisible(false);
  Server_Start();
}

void winMain::Event_Close() {
  App::FormClosed(*this, "winMain", -2);
  const int row = popBoard->currentIndex();
  if (row >= 0 && row < static_cast<int>(App::useComPort.size()))
    App::useComPort[row] = VisiblePortControl()->currentText().toStdString();
  App::useBoard = popBoard->currentText().toStdString();
  Utility::flgClosing = true;
  // A choice left open would hold its start, and the program, until answered.
  BLE_SelectMac_Window::CancelOpen();
  Server_Stop();
  ComLink::ComPort_Stop();
  QCoreApplication::quit();
}

void winMain::closeEvent(QCloseEvent* e) {
  // The close (a termination signal's too) came inside the waits of an end
  // already under way, a Disconnect's or its own: that end finishes first, so
  // the device gets its last words, then the window closes.
  if (ComLink::LinkEnding()) {
    e->ignore();
    if (!closed_ && !std::exchange(closeWhenEnded_, true))
      ComLink::AfterLinkEnd([self = QPointer<winMain>(this)] {
        if (self) self->close();
      });
    return;
  }
  if (!closed_) {
    closed_ = true;
    Event_Close();
    // Board code that ran inside Event_Close still reached this window; from
    // here on it reaches nothing.
    if (gMain == this) {
      gMain = nullptr;
      BoardHost::Remove();
    }
  }
  QWidget::closeEvent(e);
}

void winMain::Server_Start() {
  const int port = Socket->Port();
  // Port 0 means there is nothing to serve, and the running flag keeps its value.
  if (port == 0) return;
  // A socket that already listens is kept, which makes a repeated call harmless. To change the
  // port, popBoard_Change therefore stops the server, sets the port and starts it again.
  if (!Socket->IsListening() && !Socket->Listen()) {
    Utility::flgServerRunning = false;
    ReportServerPortInUse(port);
    return;
  }
  // A successful start forgets the reported port, so if 17302 is busy again later, its message
  // appears again.
  reportedBusyPort_ = 0;
  Utility::flgServerRunning = true;
}

void winMain::Server_Stop() {
  if (Socket->IsListening()) Socket->StopListening();
  Utility::flgServerRunning = false;
}

// Another program holds the board's port: the editor cannot reach us there.
// The status line says so every time; the message comes once per port, as
// the window's opening tries the same port twice.
void winMain::ReportServerPortInUse(int port) {
  const std::string portText = std::to_string(port);
  ComLink::SetCommsLinkStatus("Port %1 is in use by another program", portText, true);
  if (reportedBusyPort_ == port) return;
  // Noted before the message goes up, so another failed try on this port meanwhile only updates
  // the status line.
  reportedBusyPort_ = port;
  Foreign::Say(Foreign::Foreign("Scratch cannot reach Veltrix: another program is using port %1. Close that "
                                "program, then choose the board again.",
                                {portText}),
               0, "Veltrix");
}
