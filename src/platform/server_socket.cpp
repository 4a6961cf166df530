#include "platform/server_socket.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace platform {

ServerSocket::ServerSocket(QObject* parent) : QObject(parent) {}

ServerSocket::~ServerSocket() { StopListening(); }

bool ServerSocket::Listen() {
  StopListening();
  auto* v4 = new QTcpServer(this);
  if (!v4->listen(QHostAddress::LocalHost, quint16(port_))) {
    delete v4;
    return false;
  }
  port_ = v4->serverPort();  // port 0 asks the system for a free one
  listeners_.push_back(v4);
  // The editor may resolve "localhost" to ::1. A machine without IPv6 simply
  // lacks this listener.
  auto* v6 = new QTcpServer(this);
  if (v6->listen(QHostAddress::LocalHostIPv6, quint16(port_)))
    listeners_.push_back(v6);
  else
    delete v6;
  for (QTcpServer* l : listeners_) connect(l, &QTcpServer::newConnection, this, [this] { AcceptPending(); });
  return true;
}

void ServerSocket::StopListening() {
  for (QTcpServer* l : listeners_) {
    l->close();
    l->deleteLater();
  }
  listeners_.clear();
  std::vector<TCPSocket*> open = std::move(sockets_);
  sockets_.clear();
  for (TCPSocket* s : open) {
    s->closed_ = nullptr;
    s->Close();
    s->Release();
  }
}

bool ServerSocket::IsListening() const { return !listeners_.empty(); }

int ServerSocket::ActiveConnections() const { return int(sockets_.size()); }

TCPSocket* ServerSocket::Event_AddSocket() { return new TCPSocket; }

void ServerSocket::AcceptPending() {
  for (QTcpServer* l : listeners_) {
    while (ActiveConnections() < MaximumSocketsConnected && l->hasPendingConnections()) {
      QTcpSocket* raw = l->nextPendingConnection();
      TCPSocket* s = Event_AddSocket();
      if (!s) {
        raw->abort();
        raw->deleteLater();
        continue;
      }
      s->setParent(this);
      sockets_.push_back(s);
      s->closed_ = [this, s] { Closed(s); };
      s->Attach(raw);
    }
    // A full pool leaves further clients in the system's listen queue; they
    // are taken as soon as a connection closes.
    if (ActiveConnections() >= MaximumSocketsConnected)
      l->pauseAccepting();
    else
      l->resumeAccepting();
  }
}

void ServerSocket::Closed(TCPSocket* s) {
  auto it = std::find(sockets_.begin(), sockets_.end(), s);
  if (it == sockets_.end()) return;
  sockets_.erase(it);
  s->closed_ = nullptr;
  s->Release();
  AcceptPending();
}

}  // namespace platform
