/*
 * Opens a TCP connection to a numeric address, writes raw request bytes and cuts HTTP responses
 * out of what comes back. Received bytes gather in inbox_, which ReadAvailable fills and
 * TakeResponse empties one response at a time, so split and joined packets come out alike. The
 * pumping and blocking waits share these two steps and differ in what wakes them: a socket
 * notifier on the Qt loop, or poll. connect must succeed before anything is sent, and it starts
 * with an empty inbox_.
 */
#include "sim/editor_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/event_loop.h"
#include "platform/text.h"
#include "sim/test_app.h"

namespace sim {

EditorClient::EditorClient(int port, std::string host) : port_(port), host_(std::move(host)) {}

EditorClient::~EditorClient() { close(); }

bool EditorClient::connect() {
  close();
  sockaddr_storage addr{};
  socklen_t len = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
  // Only numeric addresses pass; a name such as "localhost" fails both calls, as nothing is looked
  // up.
  if (inet_pton(AF_INET, host_.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(uint16_t(port_));
    len = sizeof *v4;
  } else if (inet_pton(AF_INET6, host_.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(uint16_t(port_));
    len = sizeof *v6;
  } else {
    return false;
  }
  int fd = socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Each sendRaw is meant to leave as its own packet.
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    ::close(fd);
    return false;
  }
  // Switched after the connect so that the connect itself can block; from here on EAGAIN is how
  // the send and receive loops learn they must wait.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fd_ = fd;
  peerClosed_ = false;
  inbox_.clear();
  return true;
}

void EditorClient::close() {
  // The notifier watches the descriptor by number, so it goes before the number is released.
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool EditorClient::sendRaw(const std::string& bytes) {
  size_t done = 0;
  // The kernel may take only part of the bytes, so the loop goes on from done. A full buffer is
  // waited on in slices of 100 ms, and an interrupted call is simply repeated.
  while (fd_ >= 0 && done < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return fd_ >= 0;
}

std::string EditorClient::request(const std::string& path) const {
  // Header lines as the editor's player sends them on a keep-alive connection.
  return "GET " + path + " HTTP/1.1\r\n" + "Host: " + host_ + ":" + std::to_string(port_) + "\r\n" + "Accept: */*\r\n" +
         "Connection: keep-alive\r\n\r\n";
}

bool EditorClient::ReadAvailable() {
  char buf[4096];
  while (fd_ >= 0) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      inbox_.append(buf, size_t(n));
    } else if (n == 0) {
      peerClosed_ = true;
      notifier_.reset();
      return false;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN) {
      return true;
    } else {
      peerClosed_ = true;  // reset or other failure: the connection is gone
      notifier_.reset();
      return false;
    }
  }
  return false;
}

std::optional<HttpResponse> EditorClient::TakeResponse() {
  size_t headEnd = inbox_.find("\r\n\r\n");
  // Nothing is removed from inbox_ until a response is complete, so a caller can try again after
  // more bytes arrive.
  if (headEnd == std::string::npos) return std::nullopt;
  std::string head = inbox_.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  HttpResponse r;
  r.statusLine = head.substr(0, lineEnd);
  r.headers = lineEnd == std::string::npos ? "" : head.substr(lineEnd + 2);
  size_t bodyStart = headEnd + 4;
  size_t at = platform::InStrNoCase(r.headers, "Content-Length:");
  if (at == std::string::npos) {
    if (!peerClosed_) return std::nullopt;  // the body runs to the close
    r.body = inbox_.substr(bodyStart);
    inbox_.clear();
    return r;
  }
  // 15 is the length of "Content-Length:". With the blank line found at 40, the body starts at 44,
  // and a length of 5 needs 49 bytes in inbox_.
  int32_t length = platform::ToInt32(std::string_view(r.headers).substr(at + 15));
  if (length < 0 || inbox_.size() < bodyStart + size_t(length)) return std::nullopt;
  r.body = inbox_.substr(bodyStart, size_t(length));
  // Bytes past the body belong to the next response and stay for the next call.
  inbox_.erase(0, bodyStart + size_t(length));
  return r;
}

std::optional<HttpResponse> EditorClient::readResponse(int timeoutMs) {
  TestApp();
  if (fd_ >= 0 && !notifier_ && !peerClosed_) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadAvailable(); });
  }
  ReadAvailable();
  std::optional<HttpResponse> r;
  platform::WaitUntil([&] { return (r = TakeResponse()).has_value() || peerClosed_; }, timeoutMs);
  // Tried only while r is empty, since a second success would take the following response and lose
  // the first.
  if (!r) r = TakeResponse();
  return r;
}

std::optional<HttpResponse> EditorClient::readResponseBlocking(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    bool open = ReadAvailable();
    // Checked before open, because a last response can arrive together with the close.
    if (auto r = TakeResponse()) return r;
    if (!open) return std::nullopt;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    poll(&p, 1, int(left.count()));
  }
}

std::optional<HttpResponse> EditorClient::get(const std::string& path, int timeoutMs) {
  if (!sendRaw(request(path))) return std::nullopt;
  return readResponse(timeoutMs);
}

std::optional<HttpResponse> EditorClient::getBlocking(const std::string& path, int timeoutMs) {
  if (!sendRaw(request(path))) return std::nullopt;
  return readResponseBlocking(timeoutMs);
}

}  // namespace sim
