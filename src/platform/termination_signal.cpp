/*
 * A caught signal only writes a byte into a socket pair; a notifier on the other end then runs the
 * stored handler from the Qt loop, where ordinary code is allowed.
 */
#include "platform/termination_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_wake[2] = {-1, -1};  // the signal writes to [1], the loop reads [0]
std::function<void()> g_handler;

// Only what is safe in a signal handler: one write, errno kept.
void Caught(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_wake[1], &byte, 1);
  errno = saved;
}

void Arm() {
  struct sigaction action {};
  action.sa_handler = Caught;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action per signal: after one SIGTERM, a first SIGINT is
  // still caught.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

}  // namespace

void OnTerminationSignal(std::function<void()> handler) {
  g_handler = std::move(handler);
  if (g_wake[0] < 0) {
    // On failure nothing is armed, so the signals keep their current action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_wake) != 0) return;
    auto* notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
      char bytes[16];
      // Drains until the non-blocking read fails; signals that piled up give one handler call.
      while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
      }
      if (g_handler) g_handler();
    });
  }
  Arm();
}

}  // namespace platform
