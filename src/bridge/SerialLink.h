#pragma once

#include <functional>
#include <string_view>

#include "bridge/ByteSink.h"
#include "bridge/ComLink.h"

namespace platform {
class SerialPort;
}

// The link of every board on the shared serial port: opening the port
// remembered for the chosen board, closing it, writing, waiting for a reply
// while the event loop runs, and the port's lost-link event, which stops the
// chosen board and is reported once.
namespace SerialLink {

// ComLink::ComPort_OpenShared: binds, sets up and opens the port; on failure
// the message, the status and the window's reset. True when open.
bool Open(const ComLink::SerialOpenHabits& habits);

// Drops what the port still holds, closes it and clears both link flags.
// Does nothing to a port that is not open.
void Close();

// Hands bytes to the port; false (nothing written) while the link is not open.
bool Write(std::string_view bytes);

enum class Wait {
  Done,  // done() held
  TimedOut,  // the budget ran out first
  LinkGone,  // the link closed meanwhile (Disconnect, or the device vanished)
};
// Runs the event loop until done() holds or budgetMs passed, so serial data,
// timers and requests are served meanwhile; then looks at the link again.
Wait WaitFor(const std::function<bool()>& done, int budgetMs);

// A pause of ms that keeps the event loop running; false when the link
// closed meanwhile.
bool Pause(int ms);

// The byte sink on the shared serial port.
ByteSink& Sink();

// Tells that the device no longer answers: the status "The %1 is not
// communicating", the yellow lamp and the window's reset. The caller has
// closed the link first, so that Connect opens it afresh.
void ReportNotCommunicating();

// Wires the port's lost-link event once, for the program's whole run: while a
// board holds the port, the chosen board's ComPort_Stop runs (the port is
// already closed and both flags are clear by then, so it writes nothing), then
// ReportNotCommunicating, once per open.
void Watch(platform::SerialPort& port);

}  // namespace SerialLink
