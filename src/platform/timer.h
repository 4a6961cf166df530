#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// The framework's timer: Mode 0 off, 1 fires once, 2 repeats every Period ms.
// Setting the mode (even to its current value) restarts the countdown, as the
// framework does; changing the period while running restarts it too.
// Exceptions escaping Action go to the unhandled-exception hook.
class Timer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kModeOff = 0;
  static constexpr int kModeSingle = 1;
  static constexpr int kModeMultiple = 2;

  explicit Timer(QObject* parent = nullptr);

  int Mode() const { return mode_; }
  void setMode(int m);
  int Period() const { return period_; }
  void setPeriod(int ms);

  std::function<void()> Action;

 private:
  void Fire();
  void Arm();

  QTimer timer_;
  int mode_ = kModeOff;
  int period_ = 1000;
};

}  // namespace platform
