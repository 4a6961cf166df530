#include "core/App.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>

#include "config.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/WinApi.h"
#include "platform/dialogs.h"
#include "platform/termination_signal.h"
#include "platform/unhandled.h"

namespace App {
namespace {

// Quit once the event loop runs: Event_Open comes before exec(), when a
// direct quit would be lost.
void QuitSoon() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

std::string MessageOf(const std::exception_ptr& e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
  }
  return Foreign::Foreign("Unknown exception");
}

// A shut-down, a logout or Ctrl-C closes the program as the window's close
// button does: the window records the board and stops server and link, then
// Event_Close saves the settings and releases the lock.
void CloseOnSignal() {
  QApplication::closeAllWindows();
  QuitSoon();  // no window open yet, or none left
}

}  // namespace

void Event_Open() {
  Foreign::Foreign_Init();
  platform::SetUnhandledExceptionHandler(Event_UnhandledException);
  platform::OnTerminationSignal(CloseOnSignal);
  flgAnotherCopyRunning = !WinApi::OpenMutex();
  if (flgAnotherCopyRunning) {
    Foreign::Say(Foreign::Foreign("%1 is already running", {Kestrom::AppName()}), 0, "Veltrix");
    QuitSoon();
  }
  Randomizer = std::make_shared<platform::Random>();
  LoadSettings();
}

void Event_Close() {
  // The settings file belongs to the copy that holds the lock.
  if (flgAnotherCopyRunning) return;
  SaveSettings();
  WinApi::CloseMutex();
}

bool Event_UnhandledException(const std::exception_ptr& e) {
  platform::MessageDialog dialog;
  dialog.message = Foreign::Foreign("Oops - Unhandled Exception");
  // C++ exceptions carry no stack, so the explanation ends with the support
  // sentence, and with the message alone when the build names no address.
  dialog.explanation = MessageOf(e);
  const std::string support = config::kSupportEmail;
  if (!support.empty())
    dialog.explanation += "\n\n" + Foreign::Foreign("Please send this information to %1.", {support});
  dialog.actionCaption = Foreign::Foreign("Quit");
  dialog.cancelCaption = Foreign::Foreign("Continue");
  dialog.title = "Veltrix";
  if (platform::ShowModal(dialog) == platform::DialogResult::Action) QuitSoon();
  return true;
}

}  // namespace App
