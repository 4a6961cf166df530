#pragma once

#include <QObject>
#include <functional>
#include <string>

class QTcpSocket;

namespace platform {

class ServerSocket;

// One connection accepted by a ServerSocket. Subclasses override the events.
// When the peer goes away, Event_Error(kLostConnection) comes once; then the
// server takes the socket out of its pool and deletes it later.
class TCPSocket : public QObject {
  Q_OBJECT
 public:
  // The framework's error code handed to Event_Error when the peer went away.
  static constexpr int kLostConnection = 102;

  TCPSocket();
  ~TCPSocket() override;

  // Everything received and not yet read, left in place.
  std::string Lookahead() const;
  // Takes up to n bytes from the front of what was received.
  std::string Read(size_t n);
  std::string ReadAll();
  void Write(const std::string& bytes);
  // Sends what is queued, then closes (no Event_Error for our own close).
  void Close();
  bool IsConnected() const;

 protected:
  virtual void Event_DataAvailable() {}
  virtual void Event_Error(int /*code*/) {}

 private:
  friend class ServerSocket;
  void Attach(QTcpSocket* s);
  void Pull() const;  // moves what Qt has received into buffer_
  void Ended();
  void Release();  // the server is done with this socket: delete it once no handler runs
  struct Busy {
    explicit Busy(TCPSocket& s);
    ~Busy();
    TCPSocket& s_;
  };

  QTcpSocket* socket_ = nullptr;
  mutable std::string buffer_;
  bool closing_ = false, ended_ = false;
  int busy_ = 0;
  bool deleteWhenIdle_ = false;
  std::function<void()> closed_;  // set by the server: take this socket out of the pool
};

}  // namespace platform
