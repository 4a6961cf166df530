#include "platform/server_socket.h"

namespace platform {
ServerSocket::ServerSocket(QObject* parent) : QObject(parent) {}
ServerSocket::~ServerSocket() = default;
bool ServerSocket::Listen() { return false; }
void ServerSocket::StopListening() {}
bool ServerSocket::IsListening() const { return false; }
int ServerSocket::ActiveConnections() const { return 0; }
TCPSocket* ServerSocket::Event_AddSocket() { return new TCPSocket; }
void ServerSocket::AcceptPending() {}
void ServerSocket::Closed(TCPSocket*) {}
}  // namespace platform
