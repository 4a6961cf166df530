#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_queue.h"

class QSerialPort;
class QSocketNotifier;

namespace platform {

// The framework's serial port on QSerialPort. XON, CTS and DTR start off;
// 8 data bits, no parity, one stop bit.
class SerialPort : public QObject {
  Q_OBJECT
 public:
  explicit SerialPort(QObject* parent = nullptr);
  ~SerialPort() override;

  // The name from the system's port list, or a path (contains "/") used as is.
  void SetPortName(const std::string& name);
  std::string PortName() const;

  // Index 0..15 into kBaudRates; out-of-range indexes are ignored.
  void setBaud(int baudConstant);
  int Baud() const { return baud_; }
  void setCTS(bool on);
  void setXON(bool on);
  void setDTR(bool on);

  bool Open();
  // The last Open failed because the device is there but this user may not
  // open it (not in the dialout group, no udev rule for it).
  bool OpenDenied() const { return openDenied_; }
  void Close();
  bool IsOpen() const;
  // Drops what was received and not yet read; what was written still goes.
  void Flush();
  // Sends at once what the line takes; the rest goes, in order, as it drains.
  void Write(const std::string& bytes);
  std::string ReadAll();

  // Called when bytes arrived.
  std::function<void()> DataAvailable;
  // Called once on the first fatal error (device gone); the port is already closed.
  std::function<void(const std::string& why)> LinkLost;

  static constexpr int kBaudRates[16] = {300,  600,   1200,  1800,  2400,  3600,  4800,   7200,
                                         9600, 14400, 19200, 28800, 38400, 57600, 115200, 230400};

 private:
  void ApplySettings();
  void OnError(int error);
  void Lost(const std::string& why);  // closes the port and says so once
  void SendQueued();
  void DropQueued();
  void ForgetDescriptor();

  QSerialPort* port_;
  // Bytes the line did not take yet, and the notifier that says when it
  // takes more.
  ByteQueue outbox_;
  std::unique_ptr<QSocketNotifier> writable_;
  std::string name_;
  int baud_ = 9600;
  bool cts_ = false, xon_ = false, dtr_ = false;
  bool openDenied_ = false;
};

}  // namespace platform
