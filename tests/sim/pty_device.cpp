#include "sim/pty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "sim/test_app.h"

namespace sim {

namespace {

// Garbage in bursts about the size of a real device's frame.
constexpr size_t kBabbleBytes = 24;
constexpr int kFullLineWaitMs = 200;

void MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

PtyDevice::PtyDevice() {
  TestApp();
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) return;
  const char* name = nullptr;
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 || !(name = ptsname(master_))) {
    close(master_);
    master_ = -1;
    return;
  }
  slaveKeeper_ = open(name, O_RDWR | O_NOCTTY);
  // The program gets a name of this device's own, gone when the device goes:
  // a freed pty number is soon handed to another test process, and a program
  // opening "/dev/pts/N" again after a hang-up would take that test's device
  // (and the lock QSerialPort keeps by port name).
  slavePath_ = name;
  char folder[] = "/tmp/veltrix-pty-XXXXXX";
  if (mkdtemp(folder)) {
    folder_ = folder;
    chmod(folder, 0755);  // as open to every user as /dev/pts
    const std::string link = folder_ + "/line";
    if (symlink(name, link.c_str()) == 0) slavePath_ = link;
  }
  MakeRaw(master_);
  if (slaveKeeper_ >= 0) MakeRaw(slaveKeeper_);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadMaster(); });
}

PtyDevice::~PtyDevice() {
  notifier_.reset();
  if (master_ >= 0) close(master_);
  if (slaveKeeper_ >= 0) close(slaveKeeper_);
  RemoveName();
}

void PtyDevice::RemoveName() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  folder_.clear();
}

void PtyDevice::send(const std::string& bytes) {
  size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno == EAGAIN) {
      // The line is full because nobody reads the port: a real device's
      // bytes would be lost too, so drop the rest rather than hang the test.
      pollfd p{master_, POLLOUT, 0};
      if (poll(&p, 1, kFullLineWaitMs) <= 0) return;
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

void PtyDevice::hangUp() {
  if (hungUp_) return;
  hungUp_ = true;
  notifier_.reset();
  // The program's side sees the line drop only once no one else holds the slave.
  if (slaveKeeper_ >= 0) close(slaveKeeper_);
  slaveKeeper_ = -1;
  if (master_ >= 0) close(master_);
  master_ = -1;
  RemoveName();
}

void PtyDevice::ReadMaster() {
  char buf[4096];
  std::string chunk;
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      chunk.append(buf, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  if (chunk.empty()) return;
  received_ += chunk;
  switch (mode_) {
    case Mode::Answer:
      onBytes(chunk);
      break;
    case Mode::Silent:
      break;
    case Mode::Babble: {
      std::string garbage;
      for (size_t i = 0; i < kBabbleBytes; ++i) garbage += char(rand_r(&babbleSeed_) & 0xFF);
      send(garbage);
      break;
    }
    case Mode::HangUpOnWrite:
      hangUp();
      break;
  }
}

}  // namespace sim
