#include "platform/unhandled.h"

namespace platform {
void SetUnhandledExceptionHandler(std::function<bool(const std::exception_ptr&)>) {}
void ReportUnhandled(std::exception_ptr) {}
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}
bool Application::notify(QObject* r, QEvent* e) { return QApplication::notify(r, e); }
}  // namespace platform
