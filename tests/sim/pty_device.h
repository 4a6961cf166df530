#pragma once

#include <QObject>
#include <memory>
#include <string>

class QSocketNotifier;

namespace sim {

// A pretend serial device on a pseudo-terminal pair. The program opens
// slavePath() as its port (a name of this device's own that leads to the
// pty's slave and is gone once the device hung up or went); this object
// plays the device on the master side. Both sides are raw.
//
// Subclasses answer in onBytes(), which runs on the main thread (through the
// event loop) whenever the program has written something; tests therefore
// pump the loop while they wait.
class PtyDevice : public QObject {
  Q_OBJECT
 public:
  enum class Mode {
    Answer,  // onBytes sees what the program writes
    Silent,  // what the program writes is taken and dropped: a device that stopped answering
    Babble,  // every write is answered with garbage instead
    HangUpOnWrite,  // the next write makes the device hang up without answering
  };

  PtyDevice();
  ~PtyDevice() override;

  // False when no pty pair could be made (the test should fail then).
  bool ok() const { return master_ >= 0 || hungUp_; }
  const std::string& slavePath() const { return slavePath_; }

  // Sends bytes to the program as the device. When the line stays full
  // (the program does not read), the rest is dropped.
  void send(const std::string& bytes);
  void setMode(Mode m) { mode_ = m; }
  Mode mode() const { return mode_; }
  // Closes the master side now: the program's port sees the device vanish.
  void hangUp();
  bool hungUp() const { return hungUp_; }

  // Everything the program wrote so far, in every mode.
  const std::string& received() const { return received_; }

 protected:
  virtual void onBytes(const std::string& /*bytes*/) {}

 private:
  void ReadMaster();
  void RemoveName();

  int master_ = -1;
  int slaveKeeper_ = -1;  // keeps the line up while the program has the port closed
  std::string slavePath_;
  std::string folder_;  // holds the name slavePath() gives
  std::unique_ptr<QSocketNotifier> notifier_;
  Mode mode_ = Mode::Answer;
  bool hungUp_ = false;
  std::string received_;
  unsigned babbleSeed_ = 0x5eed;
};

}  // namespace sim
