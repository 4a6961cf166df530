#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/tcp_socket.h"

class QTcpServer;

namespace platform {

// A listening socket with a pool of connections, on the loopback interface
// only (127.0.0.1, and ::1 when it can be bound): the only client is the
// editor on this machine. At most MaximumSocketsConnected connections are
// served at once. While the pool is full, a newcomer waits, and a connection
// is given up to make room for it, chosen so that a live editor never is: first
// one that has never been answered (the oldest first), then the one whose last
// answer is oldest; one answered within the last second is never given up.
// Received bytes that stay unread for kUnreadTimeoutMs (a request that never
// completes) close their connection.
class ServerSocket : public QObject {
  Q_OBJECT
 public:
  explicit ServerSocket(QObject* parent = nullptr);
  ~ServerSocket() override;

  void setPort(int port) { port_ = port; }
  int Port() const { return port_; }
  // False when the port cannot be bound on 127.0.0.1 (e.g. already in use).
  bool Listen();
  // Stops accepting and closes every connection.
  void StopListening();
  bool IsListening() const;

  int MaximumSocketsConnected = 10;
  // The framework kept this many sockets ready in advance; here a handler is
  // made when a client arrives, so the value only keeps the framework's shape.
  int MinimumSocketsAvailable = 2;

  // The editor's requests are a few hundred bytes sent at once.
  static constexpr int64_t kUnreadTimeoutMs = 5000;
  // An editor that polls has been answered within this.
  static constexpr int64_t kLiveMs = 1000;
  // Newcomers held while the pool is full; more wait in the system's queue.
  static constexpr size_t kMaxWaiting = 16;

  int ActiveConnections() const;
  int WaitingConnections() const { return int(waiting_.size()); }

 protected:
  // Makes the handler for one new connection; the server owns the returned
  // socket and deletes it after it closes. Default: a plain TCPSocket.
  virtual TCPSocket* Event_AddSocket();

 private:
  class Listener;
  void Accepted(int fd);
  void MakeRoom();
  void TakeWaiting();
  void UpdateAccepting();
  void Housekeeping();
  TCPSocket* Victim() const;
  void Closed(TCPSocket* s);

  int port_ = 0;
  std::vector<QTcpServer*> listeners_;
  std::vector<TCPSocket*> sockets_;
  std::deque<int> waiting_;  // accepted descriptors not yet served
  bool throttled_ = false;
  QTimer housekeeping_;
};

}  // namespace platform
