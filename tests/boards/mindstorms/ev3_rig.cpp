/*
 * Drives the running program as a user and the bridge would: Open starts it, Connect and
 * Disconnect press the main window's buttons, Request hands the board a split path, and the text
 * methods read back what the window shows.
 */
#include "boards/mindstorms/ev3_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "boards/mindstorms/InstallMindstormsBoards.h"
#include "bridge/BoardModules.h"
#include "core/App.h"
#include "core/AutoSizePushButton.h"
#include "sim/test_app.h"
#include "ui/winMain.h"

namespace ev3test {

Ev3Rig::Ev3Rig() { sim::TestApp(); }

Ev3Rig::~Ev3Rig() {
  if (winMain::exists()) winMain::instance().close();
  App::Event_Close();
}

void Ev3Rig::Open() {
  // The boards must be installed before the program opens.
  InstallMindstormsBoards();
  App::Event_Open();
}

void Ev3Rig::Connect() {
  winMain& w = winMain::instance();
  w.popBoard->setCurrentIndex(w.popBoard->findText("EV3"));
  w.cboComPort->setCurrentText(QString::fromStdString(brick.slavePath()));
  // Forgets earlier dialogs, so that what is recorded afterwards comes from this connect or later.
  dialogs.shown.clear();
  w.btnConnect->click();
}

std::string Ev3Rig::Request(const std::string& path) {
  // Starts with one empty element, and each slash opens another: "/motorOn/motor A" becomes "",
  // "motorOn", "motor A".
  std::vector<std::string> elements{""};
  for (char c : path) {
    if (c == '/')
      elements.emplace_back();
    else
      elements.back() += c;
  }
  std::string reply;
  BoardModules::Find("EV3")->HandleScratch(reply, elements);
  return reply;
}

void Ev3Rig::Disconnect() { winMain::instance().btnDisconnect->click(); }

std::string Ev3Rig::StatusText() const { return winMain::instance().txtLedStatus->text().toStdString(); }

std::string Ev3Rig::LiveText() const { return winMain::instance().txtDebug->toPlainText().toStdString(); }

bool Ev3Rig::ConnectShown() const {
  winMain& w = winMain::instance();
  return w.btnConnect->isVisibleTo(&w);
}

}  // namespace ev3test
