#include "platform/serial_port.h"

#include <unistd.h>

#include <QSerialPort>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "platform/folders.h"

namespace platform {

SerialPort::SerialPort(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
  connect(port_, &QSerialPort::readyRead, this, [this] {
    if (auto handler = DataAvailable) handler();
  });
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { OnError(e); });
}

SerialPort::~SerialPort() {
  // No LinkLost from a port that is being thrown away.
  LinkLost = nullptr;
  DataAvailable = nullptr;
}

void SerialPort::SetPortName(const std::string& name) {
  name_ = name;
  port_->setPortName(QString::fromStdString(name));
}

// As given: Qt would shorten "/dev/pts/3" to "pts/3".
std::string SerialPort::PortName() const { return name_; }

void SerialPort::setBaud(int baudConstant) {
  if (baudConstant < 0 || baudConstant >= int(std::size(kBaudRates))) return;
  baud_ = kBaudRates[baudConstant];
  if (port_->isOpen()) port_->setBaudRate(baud_);
}

void SerialPort::setCTS(bool on) {
  cts_ = on;
  if (port_->isOpen()) ApplySettings();
}

void SerialPort::setXON(bool on) {
  xon_ = on;
  if (port_->isOpen()) ApplySettings();
}

void SerialPort::setDTR(bool on) {
  dtr_ = on;
  if (port_->isOpen()) ApplySettings();
}

bool SerialPort::Open() {
  if (port_->isOpen()) return true;
  openDenied_ = false;
  if (!port_->open(QIODevice::ReadWrite)) {
    // Qt's names are found under /dev, as Qt itself looks for them.
    openDenied_ = AccessDenied(name_.find('/') != std::string::npos ? name_ : "/dev/" + name_);
    port_->clearError();
    return false;
  }
  ApplySettings();
  return port_->isOpen();
}

void SerialPort::ApplySettings() {
  port_->setBaudRate(baud_);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(cts_   ? QSerialPort::HardwareControl
                        : xon_ ? QSerialPort::SoftwareControl
                               : QSerialPort::NoFlowControl);
  // A pseudo-terminal (and some USB adapters) has no modem lines: setting DTR
  // fails with UnsupportedOperationError, which does not make the port unusable.
  port_->setDataTerminalReady(dtr_);
  port_->clearError();
}

void SerialPort::Close() {
  ForgetDescriptor();
  if (port_->isOpen()) port_->close();
  port_->clearError();
}

bool SerialPort::IsOpen() const { return port_->isOpen(); }

// Discards what was received and not yet read, in Qt's buffer and in the
// driver's: the boards call it to forget stale replies before a new request.
// What we wrote and the line has not taken yet stays queued.
void SerialPort::Flush() {
  if (!port_->isOpen()) return;
  port_->clear(QSerialPort::Input);
}

// The bytes go to the descriptor directly, as far as the driver takes them
// without blocking: Qt would send them only on a later loop turn (after a
// Flush could have discarded them), it switches a write notifier on and off
// for every write (each switch wakes the loop once more), and it takes a full
// line for a failed device. What the line does not take waits here, in order;
// a write that fails for another reason is a device gone.
void SerialPort::Write(const std::string& bytes) {
  if (!port_->isOpen() || bytes.empty()) return;
  outbox_.Append(bytes);
  SendQueued();
}

void SerialPort::SendQueued() {
  const int fd = int(port_->handle());
  if (fd < 0) {
    DropQueued();  // no port, nowhere to send
    return;
  }
  while (!outbox_.Empty()) {
    const std::string_view unsent = outbox_.Pending();
    const ssize_t n = ::write(fd, unsent.data(), unsent.size());  // non-blocking
    if (n > 0) {
      outbox_.Consume(size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      Lost(std::strerror(errno));  // the device is gone
      return;
    } else {
      break;  // the line is full
    }
  }
  if (outbox_.Empty()) {
    DropQueued();
    return;
  }
  if (!writable_) {
    writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(writable_.get(), &QSocketNotifier::activated, this, [this] { SendQueued(); });
  }
  writable_->setEnabled(true);
}

void SerialPort::DropQueued() {
  outbox_.Clear();
  if (writable_) writable_->setEnabled(false);
}

// Before the descriptor closes. The notifier may be the one whose signal is
// running, so it goes on the next loop turn.
void SerialPort::ForgetDescriptor() {
  DropQueued();
  if (writable_) writable_.release()->deleteLater();
}

// What Qt has buffered plus what the driver holds and Qt has not yet fetched:
// Qt fetches only from the event loop, so right after Open it holds nothing,
// while the device may have been talking for a while.
std::string SerialPort::ReadAll() {
  if (!port_->isOpen()) return {};
  std::string got = port_->readAll().toStdString();
  const int fd = int(port_->handle());
  if (fd < 0) return got;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);  // the descriptor is non-blocking
    if (n <= 0) break;
    got.append(chunk, size_t(n));
  }
  return got;
}

void SerialPort::OnError(int error) {
  // When the device goes away Qt reports the same error again and again (a
  // hung-up pty: thousands of ReadErrors in a few ms). Close on the first one;
  // the repeats then find the port closed.
  bool fatal =
      error == QSerialPort::ReadError || error == QSerialPort::ResourceError || error == QSerialPort::WriteError;
  if (!fatal || !port_->isOpen()) return;
  Lost(port_->errorString().toStdString());
}

void SerialPort::Lost(const std::string& why) {
  ForgetDescriptor();
  port_->close();
  port_->clearError();
  if (auto handler = LinkLost) handler(why);
}

}  // namespace platform
