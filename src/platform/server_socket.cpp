#include "platform/server_socket.h"

#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <algorithm>
#include <functional>

#include "platform/event_loop.h"

namespace platform {

// Hands each accepted descriptor to the server as it is: the connection is
// then driven on the system's socket, without a Qt socket object.
class ServerSocket::Listener : public QTcpServer {
 public:
  Listener(QObject* parent, std::function<void(int)> accepted) : QTcpServer(parent), accepted_(std::move(accepted)) {}

 protected:
  void incomingConnection(qintptr fd) override { accepted_(int(fd)); }

 private:
  std::function<void(int)> accepted_;
};

ServerSocket::ServerSocket(QObject* parent) : QObject(parent) {
  housekeeping_.setInterval(500);
  connect(&housekeeping_, &QTimer::timeout, this, [this] { Housekeeping(); });
}

ServerSocket::~ServerSocket() { StopListening(); }

bool ServerSocket::Listen() {
  StopListening();
  auto accepted = [this](int fd) { Accepted(fd); };
  auto* v4 = new Listener(this, accepted);
  if (!v4->listen(QHostAddress::LocalHost, quint16(port_))) {
    delete v4;
    return false;
  }
  port_ = v4->serverPort();  // port 0 asks the system for a free one
  listeners_.push_back(v4);
  // The editor may resolve "localhost" to ::1. A machine without IPv6 simply
  // lacks this listener.
  auto* v6 = new Listener(this, accepted);
  if (v6->listen(QHostAddress::LocalHostIPv6, quint16(port_)))
    listeners_.push_back(v6);
  else
    delete v6;
  return true;
}

void ServerSocket::StopListening() {
  housekeeping_.stop();
  for (QTcpServer* l : listeners_) {
    l->close();
    l->deleteLater();
  }
  listeners_.clear();
  for (int fd : waiting_) ::close(fd);
  waiting_.clear();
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

void ServerSocket::Accepted(int fd) {
  const bool full = ActiveConnections() >= MaximumSocketsConnected;
  waiting_.push_back(fd);
  // Only connections need looking after: a server nobody talks to leaves the
  // loop asleep.
  if (!housekeeping_.isActive()) housekeeping_.start();
  MakeRoom();
  TakeWaiting();
  // Into a full pool, one newcomer per loop turn: a crowd that comes back as
  // fast as it is closed would otherwise push out, in one go, a fresh editor
  // connection whose first request is already on its way.
  if (full && !throttled_) {
    throttled_ = true;
    UpdateAccepting();
    QTimer::singleShot(0, this, [this] {
      throttled_ = false;
      UpdateAccepting();
    });
  }
}

void ServerSocket::UpdateAccepting() {
  // Past the held newcomers, clients wait in the system's listen queue.
  const bool pause = throttled_ || waiting_.size() >= kMaxWaiting;
  for (QTcpServer* l : listeners_) {
    if (pause)
      l->pauseAccepting();
    else
      l->resumeAccepting();
  }
}

void ServerSocket::MakeRoom() {
  while (!waiting_.empty() && ActiveConnections() >= MaximumSocketsConnected) {
    TCPSocket* victim = Victim();
    if (!victim) break;
    victim->Abort();  // leaves the pool at once
  }
}

TCPSocket* ServerSocket::Victim() const {
  TCPSocket* neverAnswered = nullptr;
  TCPSocket* longestUnanswered = nullptr;
  for (TCPSocket* s : sockets_) {
    if (s->LastWriteMs() == 0) {
      if (!neverAnswered || s->ConnectedAtMs() < neverAnswered->ConnectedAtMs()) neverAnswered = s;
    } else if (!longestUnanswered || s->LastWriteMs() < longestUnanswered->LastWriteMs()) {
      longestUnanswered = s;
    }
  }
  if (neverAnswered) return neverAnswered;
  // Measured from the last answer, not the last byte: a crowd of idle
  // newcomers must not make a polling editor look like the silent one.
  if (longestUnanswered && Milliseconds() - longestUnanswered->LastWriteMs() >= kLiveMs) return longestUnanswered;
  return nullptr;
}

void ServerSocket::TakeWaiting() {
  while (ActiveConnections() < MaximumSocketsConnected && !waiting_.empty()) {
    const int fd = waiting_.front();
    waiting_.pop_front();
    TCPSocket* s = Event_AddSocket();
    if (!s) {
      ::close(fd);
      continue;
    }
    s->setParent(this);
    sockets_.push_back(s);
    s->closed_ = [this, s] { Closed(s); };
    s->Attach(fd);
  }
  UpdateAccepting();
}

void ServerSocket::Housekeeping() {
  const int64_t now = Milliseconds();
  const std::vector<TCPSocket*> open = sockets_;
  for (TCPSocket* s : open) {
    // A handler that waits for its device, or a peer that does not take its
    // answers, holds bytes unread for a reason of its own.
    if (s->UnreadSinceMs() != 0 && !s->Handling() && !s->WriteBacklogged() &&
        now - s->UnreadSinceMs() >= kUnreadTimeoutMs)
      s->Abort();
  }
  // A served connection may have gone quiet since the newcomer came.
  MakeRoom();
  TakeWaiting();
  if (sockets_.empty() && waiting_.empty()) housekeeping_.stop();
}

void ServerSocket::Closed(TCPSocket* s) {
  auto it = std::find(sockets_.begin(), sockets_.end(), s);
  if (it == sockets_.end()) return;
  sockets_.erase(it);
  s->closed_ = nullptr;
  s->Release();
  TakeWaiting();
}

}  // namespace platform
