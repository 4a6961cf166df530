#include "platform/tcp_socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "platform/event_loop.h"

namespace platform {
namespace {

// One receive takes at most this much: a burst is read piece by piece as the
// handler gets through it, never all at once.
constexpr size_t kReceiveChunk = 64 * 1024;

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

TCPSocket::TCPSocket() = default;

TCPSocket::~TCPSocket() {
  readNotifier_.reset();
  writeNotifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void TCPSocket::Attach(int fd) {
  fd_ = fd;
  connectedAtMs_ = Milliseconds();
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  // Each answer is one write; waiting for the peer's acknowledgement before
  // sending the next of a pipelined run would only add latency.
  int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  readNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  writeNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
  writeNotifier_->setEnabled(false);
  connect(readNotifier_.get(), &QSocketNotifier::activated, this, [this] { Readable(); });
  connect(writeNotifier_.get(), &QSocketNotifier::activated, this, [this] { Writable(); });
  // A client that waited may have sent its request already: the notifier
  // reports what the system holds as soon as the loop looks.
}

// Reading stops while a handler runs (it may pump the loop: its own answers
// must come first), while it has asked to come back later, and while the
// peer does not take our answers.
void TCPSocket::UpdateNotifiers() {
  if (fd_ < 0) return;
  const bool read = !closing_ && !ended_ && !peerFinished_ && !comeBack_ && busy_ == 0 && !WriteBacklogged();
  if (readNotifier_->isEnabled() != read) readNotifier_->setEnabled(read);
  const bool write = !ended_ && Unsent() > 0;
  if (writeNotifier_->isEnabled() != write) writeNotifier_->setEnabled(write);
}

void TCPSocket::Readable() {
  if (fd_ < 0 || closing_ || ended_ || peerFinished_ || comeBack_ || busy_ > 0 || WriteBacklogged()) {
    UpdateNotifiers();
    return;
  }
  static char chunk[kReceiveChunk];
  const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
  if (n < 0) {
    if (!WouldBlock(errno)) Ended();
    return;
  }
  if (n == 0) {
    peerFinished_ = true;
    UpdateNotifiers();
  } else {
    if (Lookahead().empty()) unreadSinceMs_ = Milliseconds();
    received_.Append(std::string_view(chunk, size_t(n)));
  }
  DataEvent();
}

void TCPSocket::DataEvent() {
  {
    Busy busy(*this);
    Event_DataAvailable();
  }
  AfterEvent();
}

void TCPSocket::AfterEvent() {
  if (busy_ > 0 || !peerFinished_ || comeBack_ || ended_ || closing_ || WriteBacklogged()) return;
  // Everything the peer sent before it finished has had its answer.
  {
    Busy busy(*this);
    Event_Error(kLostConnection);
  }
  Close();
}

void TCPSocket::ComeBackLater() {
  if (comeBack_ || ended_) return;
  comeBack_ = true;
  UpdateNotifiers();
  QMetaObject::invokeMethod(
      this,
      [this] {
        comeBack_ = false;
        UpdateNotifiers();
        if (!ended_ && !closing_) DataEvent();
      },
      Qt::QueuedConnection);
}

void TCPSocket::Writable() {
  const bool wasBacklogged = WriteBacklogged();
  Flush();
  if (ended_) return;
  if (closing_) {
    if (Unsent() == 0) Abort();
    return;
  }
  UpdateNotifiers();
  // The handler stopped for the backlog; it takes up the requests it left.
  if (wasBacklogged && !WriteBacklogged()) DataEvent();
}

void TCPSocket::Flush() {
  while (!outbox_.Empty()) {
    const std::string_view unsent = outbox_.Pending();
    const ssize_t n = ::send(fd_, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (WouldBlock(errno)) break;
      Ended();
      return;
    }
    outbox_.Consume(size_t(n));
  }
}

void TCPSocket::Ended() {
  if (ended_) return;
  ended_ = true;
  if (fd_ >= 0) {
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    ::close(fd_);
    fd_ = -1;
  }
  // Our own Close is no error; the peer going away is the framework's
  // "lost connection".
  if (!closing_) {
    Busy busy(*this);
    Event_Error(kLostConnection);
  }
  if (auto closed = closed_) closed();
}

void TCPSocket::Abort() {
  if (ended_) return;
  closing_ = true;
  Ended();
}

// A handler that pumps the loop can see its own connection end inside the
// wait; the server would then delete the socket under the running handler.
// The deletion waits until no handler of this socket runs.
TCPSocket::Busy::Busy(TCPSocket& s) : s_(s) { ++s_.busy_; }

TCPSocket::Busy::~Busy() { s_.LetGoForHandler(); }

void TCPSocket::HoldForHandler() {
  ++busy_;
  UpdateNotifiers();
}

void TCPSocket::LetGoForHandler() {
  if (--busy_ > 0) return;
  if (deleteWhenIdle_)
    deleteLater();
  else
    UpdateNotifiers();
}

void TCPSocket::Release() {
  if (busy_ > 0)
    deleteWhenIdle_ = true;
  else
    deleteLater();
}

std::string TCPSocket::Read(size_t n) {
  std::string front(Lookahead().substr(0, n));
  Discard(front.size());
  return front;
}

void TCPSocket::Discard(size_t n) {
  received_.Consume(n);
  // What is left is the next request's first bytes: its time starts now.
  unreadSinceMs_ = received_.Empty() ? 0 : Milliseconds();
}

std::string TCPSocket::ReadAll() { return Read(received_.Size()); }

void TCPSocket::Write(std::string_view bytes) {
  if (!IsConnected() || bytes.empty()) return;
  lastWriteMs_ = Milliseconds();
  if (Unsent() == 0) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && !WouldBlock(errno)) {
      Ended();
      return;
    }
    bytes.remove_prefix(n > 0 ? size_t(n) : 0);
    if (bytes.empty()) return;
  }
  outbox_.Append(bytes);
  UpdateNotifiers();
}

void TCPSocket::Close() {
  if (fd_ < 0 || closing_ || ended_) return;
  closing_ = true;
  // Sends what is still queued before the connection closes.
  if (Unsent() == 0)
    Abort();
  else
    UpdateNotifiers();
}

bool TCPSocket::IsConnected() const { return fd_ >= 0 && !closing_ && !ended_; }

}  // namespace platform
