#pragma once

#include <QObject>
#include <vector>

#include "platform/tcp_socket.h"

class QTcpServer;
class QTcpSocket;

namespace platform {

// A listening socket with a pool of connections, on the loopback interface
// only (127.0.0.1, and ::1 when it can be bound): the only client is the
// editor on this machine. At most MaximumSocketsConnected connections are open
// at once; while the pool is full, further clients wait in the listen backlog
// and are accepted as soon as a connection closes (nobody is refused).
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

  int ActiveConnections() const;

 protected:
  // Makes the handler for one new connection; the server owns the returned
  // socket and deletes it after it closes. Default: a plain TCPSocket.
  virtual TCPSocket* Event_AddSocket();

 private:
  void AcceptPending();
  void Closed(TCPSocket* s);

  int port_ = 0;
  std::vector<QTcpServer*> listeners_;
  std::vector<TCPSocket*> sockets_;
};

}  // namespace platform
