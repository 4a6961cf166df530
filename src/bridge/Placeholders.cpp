// Temporary bodies so that others can link while the core headers are written.
#include "bridge/BusyList.h"
#include "bridge/ComLink.h"
#include "bridge/Handle.h"
#include "bridge/HandleScratch.h"
#include "bridge/MotorDelayThread.h"
#include "bridge/RequestFraming.h"
#include "bridge/SocketHandler.h"

namespace BusyList {
void Add(const std::string&) {}
void Remove(const std::string&) {}
}  // namespace BusyList

namespace ComLink {
void ComPort_Start() {}
void ComPort_Stop() {}
void ComPort_DataReceived(const std::string&) {}
void PollTimer_Ticked() {}
int32_t GetBaudRateConstant(int32_t) { return 0; }
void SetCommsLinkLed(const std::string&) {}
void SetCommsLinkStatus(const std::string&, const std::string&, bool) {}
// False is the failure answer, whatever habits are passed in.
bool SerialPort_Open(const SerialOpenHabits&) { return false; }
// SerialLink::Open returns this answer unchanged, so with this body every attempt to open the
// shared port reports failure.
bool ComPort_OpenShared(const SerialOpenHabits&) { return false; }
}  // namespace ComLink

namespace Handle {
// Neither output string is touched, so a caller gets back exactly what it passed in.
void Handle(ClientHandler*, const std::string&, std::string&, std::string&) {}
}  // namespace Handle

namespace HandleScratch {
void HandleScratch(ClientHandler*, const std::string&, std::string&, std::string&) {}
}  // namespace HandleScratch

void MotorDelayThread::Event_Run() {}

namespace RequestFraming {
// The empty braces take Result's member defaults: Step::NeedMore, length 0 and an empty
// headerBlock. The caller is told to wait and read nothing, whatever the buffer holds.
Result Take(std::string_view) { return {}; }
bool IsLocalHost(std::string_view) { return true; }
}  // namespace RequestFraming

// Only the parent is handed on; the socket limits stay as the base class sets them.
SocketHandler::SocketHandler(QObject* parent) : platform::ServerSocket(parent) {}
platform::TCPSocket* SocketHandler::Event_AddSocket() { return new ClientHandler; }
void ClientHandler::Event_DataAvailable() {}
void ClientHandler::Event_Error(int) {}
