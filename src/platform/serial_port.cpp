#include "platform/serial_port.h"

#include <QSerialPort>

namespace platform {
SerialPort::SerialPort(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {}
SerialPort::~SerialPort() = default;
void SerialPort::SetPortName(const std::string&) {}
std::string SerialPort::PortName() const { return {}; }
void SerialPort::setBaud(int) {}
void SerialPort::setCTS(bool) {}
void SerialPort::setXON(bool) {}
void SerialPort::setDTR(bool) {}
bool SerialPort::Open() { return false; }
void SerialPort::Close() {}
bool SerialPort::IsOpen() const { return false; }
void SerialPort::Flush() {}
void SerialPort::Write(const std::string&) {}
std::string SerialPort::ReadAll() { return {}; }
void SerialPort::ApplySettings() {}
void SerialPort::OnError(int) {}
std::vector<std::string> SerialPortNames() { return {}; }
}  // namespace platform
