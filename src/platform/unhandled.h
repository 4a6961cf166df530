#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

// The handler sees every exception that escapes an event handler, a Timer
// action or a Thread body. Return true to carry on, false to quit the program.
// Without a handler the exception is written to stderr and the program carries on.
void SetUnhandledExceptionHandler(std::function<bool(const std::exception_ptr&)> handler);
void ReportUnhandled(std::exception_ptr e);

// The application object: notify() catches exceptions escaping any event
// handler and hands them to the unhandled-exception handler.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
