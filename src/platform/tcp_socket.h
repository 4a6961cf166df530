#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_queue.h"

class QSocketNotifier;

namespace platform {

class ServerSocket;

// One connection accepted by a ServerSocket, on the system's socket directly:
// a write leaves in the loop turn that made it, and nothing is copied or read
// that the handler does not ask for. Subclasses override the events.
// When the peer goes away, Event_Error(kLostConnection) comes once; then the
// server takes the socket out of its pool and deletes it later.
class TCPSocket : public QObject {
  Q_OBJECT
 public:
  // The framework's error code handed to Event_Error when the peer went away.
  static constexpr int kLostConnection = 102;
  // Answers the peer does not take off us past this are a client that sends
  // without reading: nothing more is read from it until they drain.
  static constexpr size_t kMaxUnsent = 256 * 1024;

  TCPSocket();
  ~TCPSocket() override;

  // Everything received and not yet read, left in place. The view holds until
  // the next Read, Discard or return to the event loop.
  std::string_view Lookahead() const { return received_.Pending(); }
  // Takes up to n bytes from the front of what was received.
  std::string Read(size_t n);
  // Drops up to n bytes from the front, copying nothing.
  void Discard(size_t n);
  std::string ReadAll();
  // Hands the bytes to the system at once; what it does not take now is sent
  // as the peer reads.
  void Write(std::string_view bytes);
  // Sends what is queued, then closes (no Event_Error for our own close).
  void Close();
  bool IsConnected() const;
  // Bytes written and not yet taken by the system.
  size_t Unsent() const { return outbox_.Size(); }
  bool WriteBacklogged() const { return Unsent() > kMaxUnsent; }
  // The peer has closed its sending side (or all of it): no more bytes come.
  // What it sent before is still answered; then the connection closes.
  bool PeerFinished() const { return peerFinished_; }

  // For the server's choice of a connection to give up (monotonic ms).
  int64_t ConnectedAtMs() const { return connectedAtMs_; }
  int64_t LastWriteMs() const { return lastWriteMs_; }  // 0 before the first write
  // Since when received bytes wait unread (0 when none wait).
  int64_t UnreadSinceMs() const { return unreadSinceMs_; }
  // True while one of this socket's events runs (it may pump the loop).
  bool Handling() const { return busy_ > 0; }

 protected:
  virtual void Event_DataAvailable() {}
  virtual void Event_Error(int /*code*/) {}
  // Event_DataAvailable comes again on a later loop turn, with nothing new
  // read meanwhile: a handler that stops after its share of a burst, so that
  // other connections get their turn, calls this.
  void ComeBackLater();
  // A handler that goes on after its event has returned (in a cooperative
  // thread) holds the socket as a running event does: nothing more is read,
  // the server does not give it up for bytes left unread, and it is deleted
  // only once the handler lets go. Each hold is let go once.
  void HoldForHandler();
  void LetGoForHandler();

 private:
  friend class ServerSocket;
  void Attach(int fd);
  void Readable();
  void Writable();
  void Flush();
  void Ended();
  void Abort();  // closes at once, dropping what is queued; no Event_Error
  void AfterEvent();  // a finished peer is closed once everything is answered
  void DataEvent();
  void UpdateNotifiers();
  void Release();  // the server is done with this socket: delete it once no handler runs
  struct Busy {
    explicit Busy(TCPSocket& s);
    ~Busy();
    TCPSocket& s_;
  };

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> readNotifier_, writeNotifier_;
  ByteQueue received_;  // received, not yet read
  ByteQueue outbox_;  // written, not yet sent
  int64_t connectedAtMs_ = 0, lastWriteMs_ = 0, unreadSinceMs_ = 0;
  bool closing_ = false, ended_ = false, peerFinished_ = false, comeBack_ = false;
  int busy_ = 0;
  bool deleteWhenIdle_ = false;
  std::function<void()> closed_;  // set by the server: take this socket out of the pool
};

}  // namespace platform
