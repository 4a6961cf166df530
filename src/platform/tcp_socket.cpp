#include "platform/tcp_socket.h"

namespace platform {
TCPSocket::TCPSocket() = default;
TCPSocket::~TCPSocket() = default;
std::string TCPSocket::Lookahead() const { return buffer_; }
std::string TCPSocket::Read(size_t) { return {}; }
std::string TCPSocket::ReadAll() { return {}; }
void TCPSocket::Write(const std::string&) {}
void TCPSocket::Close() {}
bool TCPSocket::IsConnected() const { return false; }
void TCPSocket::Attach(QTcpSocket*) {}
void TCPSocket::Pull() {}
}  // namespace platform
