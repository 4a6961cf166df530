#include "platform/serial_port.h"

#include <unistd.h>

#include <QSerialPort>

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
  if (port_->isOpen()) port_->close();
  port_->clearError();
}

bool SerialPort::IsOpen() const { return port_->isOpen(); }

// Discards what was received and not yet read, in Qt's buffer and in the
// driver's: the boards call it to forget stale replies before a new request.
// What we wrote is sent, never dropped.
void SerialPort::Flush() {
  if (!port_->isOpen()) return;
  port_->flush();
  port_->clear(QSerialPort::Input);
}

// Hands the bytes to the driver at once, as far as it takes them without
// blocking; Qt would otherwise send them only on the next loop turn, after a
// Flush could have discarded them.
void SerialPort::Write(const std::string& bytes) {
  if (!port_->isOpen() || bytes.empty()) return;
  port_->write(bytes.data(), qint64(bytes.size()));
  port_->flush();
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
  std::string why = port_->errorString().toStdString();
  port_->close();
  port_->clearError();
  if (auto handler = LinkLost) handler(why);
}

}  // namespace platform
