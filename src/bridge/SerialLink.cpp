/*
 * Carries a board's bytes over the one shared serial port and notices when the link goes away. The
 * state is shared, not held here: Utility::sp is the port, and ComLink's flags say whether it is
 * in use. Close and LinkLost clear those flags, which makes Write refuse and ends a WaitFor still
 * running further up the stack.
 */
#include "bridge/SerialLink.h"

#include <string>

#include "bridge/BoardHost.h"
#include "bridge/BoardModules.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/event_loop.h"
#include "platform/serial_port.h"

namespace SerialLink {
namespace {

class SerialSink : public ByteSink {
 public:
  bool Send(std::string_view bytes) override { return Write(bytes); }
};

void LinkLost() {
  // The port reports the loss once; a port no board holds is nobody's news.
  if (!ComLink::flgComPortOpen) return;
  // Cleared before the board's stop code runs, so a second loss report arriving meanwhile ends at
  // the check above.
  ComLink::flgComPortOpen = false;
  ComLink::flgComPortLinkEstablished = false;
  if (const BoardModule* board = BoardModules::Find(App::useBoard); board && board->ComPort_Stop) board->ComPort_Stop();
  ComLink::SetCommsLinkStatus("The %1 is not communicating", App::useBoard, false);
  BoardHost::ResetControls();
}

}  // namespace

void ReportNotCommunicating() {
  ComLink::SetCommsLinkStatus("The %1 is not communicating", App::useBoard, false);
  ComLink::SetCommsLinkLed("Yellow");
  BoardHost::ResetControls();
}

bool Open(const ComLink::SerialOpenHabits& habits) { return ComLink::ComPort_OpenShared(habits); }

void Close() {
  if (ComLink::flgComPortOpen && Utility::sp) {
    Utility::sp->ReadAll();  // what is left belongs to no request of ours
    Utility::sp->Close();
  }
  ComLink::flgComPortOpen = false;
  ComLink::flgComPortLinkEstablished = false;
}

bool Write(std::string_view bytes) {
  if (!ComLink::flgComPortOpen || !Utility::sp) return false;
  Utility::sp->Write(std::string(bytes));
  return true;
}

Wait WaitFor(const std::function<bool()>& done, int budgetMs) {
  // A closed link also makes this condition true, so met alone can't tell success from loss; the
  // flag is therefore tested first below.
  const bool met = platform::WaitUntil([&] { return done() || !ComLink::flgComPortOpen; }, budgetMs);
  if (!ComLink::flgComPortOpen) return Wait::LinkGone;
  return met ? Wait::Done : Wait::TimedOut;
}

bool Pause(int ms) {
  // The condition never holds, so running out of time is the normal, successful end.
  return WaitFor([] { return false; }, ms) != Wait::LinkGone;
}

ByteSink& Sink() {
  static SerialSink sink;
  return sink;
}

void Watch(platform::SerialPort& port) {
  port.LinkLost = [](const std::string&) { LinkLost(); };
}

}  // namespace SerialLink
