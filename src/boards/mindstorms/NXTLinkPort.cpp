/*
 * Thin wrappers around the shared serial port and the main window's controls. Closing, flushing,
 * discarding and writing do nothing while there is no port object, and a write is also dropped
 * unless the port is marked open.
 */
#include "boards/mindstorms/NXTLinkPort.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Utility.h"
#include "platform/event_loop.h"
#include "platform/serial_port.h"
#include "ui/winMain.h"

namespace NXT::LinkPort {

bool Open() {
  ComLink::SerialOpenHabits habits;
  habits.baudRate = 38400;
  if (!ComLink::ComPort_OpenShared(habits)) return false;
  winMain::instance().Refresh();
  return true;
}

void Close() {
  if (Utility::sp) Utility::sp->Close();
}

void Flush() {
  if (Utility::sp) Utility::sp->Flush();
}

void Discard() {
  if (Utility::sp) Utility::sp->ReadAll();
}

void Write(const std::string& bytes) {
  if (Utility::sp && ComLink::flgComPortOpen) Utility::sp->Write(bytes);
}

bool WaitFor(const std::function<bool()>& done, int budgetMs) {
  if (!ComLink::flgComPortOpen) return false;
  const bool got = platform::WaitUntil(done, budgetMs);
  // The port can close while the loop is pumped, so a condition met by then still counts as a
  // failed wait.
  return got && ComLink::flgComPortOpen;
}

void Pause(int ms) { platform::SleepCurrentThread(ms); }

void ShowLive(const std::string& text) {
  QPlainTextEdit* panel = winMain::instance().txtDebug;
  panel->setPlainText(QString::fromStdString(text));
  // Empty text clears the panel but leaves its visibility as it was.
  if (!text.empty()) panel->setVisible(true);
}

void ResetControls() { winMain::instance().ResetControls(); }

void EnableTest() { winMain::instance().btnTest->setEnabled(true); }

}  // namespace NXT::LinkPort
