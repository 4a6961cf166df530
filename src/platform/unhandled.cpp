#include "platform/unhandled.h"

#include <boost/context/fiber.hpp>
#include <cstdio>

namespace platform {

namespace {

std::function<bool(const std::exception_ptr&)> g_handler;
bool g_inHandler = false;

void PrintToStderr(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "Unhandled exception: %s\n", ex.what());
  } catch (...) {
    std::fprintf(stderr, "Unhandled exception of unknown type\n");
  }
}

}  // namespace

void SetUnhandledExceptionHandler(std::function<bool(const std::exception_ptr&)> handler) {
  g_handler = std::move(handler);
}

void ReportUnhandled(std::exception_ptr e) {
  if (!e) return;
  // A fault inside the handler itself (its dialog pumps events) must not
  // stack dialogs on dialogs.
  if (!g_handler || g_inHandler) {
    PrintToStderr(e);
    return;
  }
  g_inHandler = true;
  bool carryOn = true;
  try {
    carryOn = g_handler(e);
  } catch (...) {
    PrintToStderr(std::current_exception());
  }
  g_inHandler = false;
  if (!carryOn) QCoreApplication::exit(1);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const boost::context::detail::forced_unwind&) {
    throw;  // a fiber being unwound by Boost, not a fault
  } catch (...) {
    ReportUnhandled(std::current_exception());
    return false;
  }
}

}  // namespace platform
