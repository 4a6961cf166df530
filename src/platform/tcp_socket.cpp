#include "platform/tcp_socket.h"

#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace platform {

TCPSocket::TCPSocket() = default;

TCPSocket::~TCPSocket() {
  if (socket_) socket_->disconnect(this);
}

void TCPSocket::Attach(QTcpSocket* s) {
  socket_ = s;
  s->setParent(this);
  connect(s, &QTcpSocket::readyRead, this, [this] {
    Pull();
    Busy busy(*this);
    Event_DataAvailable();
  });
  connect(s, &QTcpSocket::disconnected, this, [this] { Ended(); });
  connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) Ended();
  });
  // A client that waited in the queue may have sent its request, or even
  // gone away, before this socket was attached: catch up once the server has
  // finished taking it into the pool.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!socket_ || ended_) return;
        if (socket_->bytesAvailable() > 0) {
          Pull();
          Busy busy(*this);
          Event_DataAvailable();
        }
        if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) Ended();
      },
      Qt::QueuedConnection);
}

void TCPSocket::Ended() {
  if (ended_) return;
  ended_ = true;
  // Our own Close is no error; the peer going away is the framework's
  // "lost connection".
  if (!closing_) {
    Busy busy(*this);
    Event_Error(kLostConnection);
  }
  if (auto closed = closed_) closed();
}

// A handler that pumps the loop can see its own connection end inside the
// wait; Qt would then delete the socket under the running handler. The
// deletion waits until no handler of this socket runs.
TCPSocket::Busy::Busy(TCPSocket& s) : s_(s) { ++s_.busy_; }

TCPSocket::Busy::~Busy() {
  if (--s_.busy_ == 0 && s_.deleteWhenIdle_) s_.deleteLater();
}

void TCPSocket::Release() {
  if (busy_ > 0)
    deleteWhenIdle_ = true;
  else
    deleteLater();
}

void TCPSocket::Pull() const {
  if (!socket_) return;
  QByteArray bytes = socket_->readAll();
  buffer_.append(bytes.constData(), size_t(bytes.size()));
}

// Each of these first takes in what arrived meanwhile: while a handler pumps
// the loop, Qt holds back this socket's data events.
std::string TCPSocket::Lookahead() const {
  Pull();
  return buffer_;
}

std::string TCPSocket::Read(size_t n) {
  Pull();
  n = std::min(n, buffer_.size());
  std::string front = buffer_.substr(0, n);
  buffer_.erase(0, n);
  return front;
}

std::string TCPSocket::ReadAll() {
  Pull();
  return std::exchange(buffer_, {});
}

void TCPSocket::Write(const std::string& bytes) {
  if (!IsConnected() || bytes.empty()) return;
  socket_->write(bytes.data(), qint64(bytes.size()));
}

void TCPSocket::Close() {
  if (!socket_ || closing_ || ended_) return;
  closing_ = true;
  // Sends what is still queued before the connection closes.
  socket_->disconnectFromHost();
  if (socket_->state() == QAbstractSocket::UnconnectedState) Ended();
}

bool TCPSocket::IsConnected() const {
  return socket_ && !closing_ && !ended_ && socket_->state() == QAbstractSocket::ConnectedState;
}

}  // namespace platform
