#include "floor_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace bench {

// The least a server can do: one epoll loop, every complete header block in
// what arrived answered with the same bytes, nothing parsed. It runs in a
// process of its own so that it has a core as the program has.
int StartFloorServer(const std::string& answer, int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 128) != 0) return -1;
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  const pid_t pid = ::fork();
  if (pid != 0) {
    ::close(listener);
    return pid;
  }
  const int ep = ::epoll_create1(0);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listener;
  ::epoll_ctl(ep, EPOLL_CTL_ADD, listener, &ev);
  static char buf[64 * 1024];
  static int pending[1024];  // bytes of an unfinished header block end seen, by fd
  for (;;) {
    epoll_event events[64];
    const int n = ::epoll_wait(ep, events, 64, -1);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listener) {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0 || c >= 1024) {
          if (c >= 0) ::close(c);
          continue;
        }
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        pending[c] = 0;
        epoll_event cev{};
        cev.events = EPOLLIN;
        cev.data.fd = c;
        ::epoll_ctl(ep, EPOLL_CTL_ADD, c, &cev);
        continue;
      }
      const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
      if (got <= 0) {
        ::close(fd);
        continue;
      }
      // Count the CR LF CR LF ends, also when one is split between reads.
      int answers = 0;
      for (ssize_t k = 0; k < got; ++k) {
        const char want = (pending[fd] % 2 == 0) ? '\r' : '\n';
        pending[fd] = buf[k] == want ? pending[fd] + 1 : (buf[k] == '\r' ? 1 : 0);
        if (pending[fd] == 4) {
          ++answers;
          pending[fd] = 0;
        }
      }
      for (int k = 0; k < answers; ++k) ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
  }
}

}  // namespace bench
