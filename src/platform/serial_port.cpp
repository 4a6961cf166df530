#include "platform/serial_port.h"

#include <QSerialPort>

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
  if (!port_->open(QIODevice::ReadWrite)) {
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

void SerialPort::Flush() {
  if (port_->isOpen()) port_->flush();
}

void SerialPort::Write(const std::string& bytes) {
  if (!port_->isOpen() || bytes.empty()) return;
  port_->write(bytes.data(), qint64(bytes.size()));
}

std::string SerialPort::ReadAll() {
  if (!port_->isOpen()) return {};
  return port_->readAll().toStdString();
}

void SerialPort::OnError(int error) {
  // When the device goes away Qt reports the same error again and again (a
  // hung-up pty: thousands of ReadErrors in a few ms). Close on the first one;
  // the repeats then find the port closed.
  bool fatal = error == QSerialPort::ReadError || error == QSerialPort::ResourceError ||
               error == QSerialPort::WriteError;
  if (!fatal || !port_->isOpen()) return;
  std::string why = port_->errorString().toStdString();
  port_->close();
  port_->clearError();
  if (auto handler = LinkLost) handler(why);
}

}  // namespace platform
