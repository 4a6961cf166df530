/*
 * Loads an HTTP server on the loopback address from several client threads and measures what it
 * answers and how long it takes. RunBesideLoop runs a workload on a worker thread while the
 * calling thread pumps Qt events. The other clients block, so they belong inside such a workload
 * if that loop is to answer them. They share Connect for sockets and Request for the bytes, and
 * the pipelined client counts whole answers as they stream in. EditorModel's thread fills its list
 * of waits without a lock, so its figures are read only after Stop has joined it.
 */
#include "stress_clients.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <charconv>

#include "sim/editor_client.h"
#include "sim/test_app.h"

namespace bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Returns a descriptor the caller must close, or -1. With nonBlocking the handshake may still be
// under way on return, which is why EINPROGRESS counts as success.
int Connect(int port, bool nonBlocking) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A request of the size a browser's player sends: about 270 bytes.
std::string Request(int port, const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nUser-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Scratch/2.0"
         "\r\nAccept: */*\r\nAccept-Language: en-GB,en;q=0.9\r\nAccept-Encoding: identity"
         "\r\nConnection: keep-alive\r\n\r\n";
}

// Counts whole answers in a stream, keeping only the part not yet parsed.
struct AnswerCounter {
  std::string pending;
  size_t answers = 0;
  void Add(const char* bytes, size_t n) {
    pending.append(bytes, n);
    size_t at = 0;
    for (;;) {
      const size_t end = pending.find("\r\n\r\n", at);
      if (end == std::string::npos) break;
      const size_t length = pending.find("Content-Length: ", at);
      size_t body = 0;
      // A match past this header's end belongs to a later answer, so the body length stays 0. The
      // 16 skips the text "Content-Length: ".
      if (length != std::string::npos && length < end)
        std::from_chars(pending.data() + length + 16, pending.data() + end, body);
      // Reads may split an answer anywhere. With end at 76 and a body of 5, the answer takes 85
      // bytes; if 82 are here, it waits uncounted for the next Add.
      if (pending.size() < end + 4 + body) break;
      at = end + 4 + body;
      ++answers;
    }
    pending.erase(0, at);
  }
};

void SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // A failed send ends quietly; Pipelined shows it as fewer answers than expected.
    if (n <= 0) return;
    sent += size_t(n);
  }
}

}  // namespace

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RunBesideLoop(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread t([&] {
    work();
    done = true;
    // A flag set by another thread is no event: wake the loop's wait.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  sim::pumpUntil([&] { return done.load(); }, std::chrono::hours(1));
  t.join();
}

void EditorModel::Start() {
  thread_ = std::thread([this] {
    auto client = std::make_unique<sim::EditorClient>(port_);
    client->connect();
    auto next = Clock::now();
    while (!stop_) {
      const auto start = Clock::now();
      if (!client->getBlocking("/poll", 2000)) {
        failed_ = true;
        client = std::make_unique<sim::EditorClient>(port_);
        client->connect();
      }
      // A failed poll is recorded too, its reconnect included.
      waitsMs_.push_back(MsSince(start));
      // Advances from the planned time, not from now, so a late poll is followed by a catch-up.
      // After a 100 ms wait the slots at 33, 66 and 99 are past, and three polls go out without a
      // pause.
      next += 33ms;
      std::this_thread::sleep_until(next);
    }
  });
}

void EditorModel::Stop() {
  // The flag is seen only between polls, so the join waits for the one in progress. A second call,
  // such as the destructor's, finds nothing to join.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

double EditorModel::MaxMs() const { return waitsMs_.empty() ? 0 : *std::max_element(waitsMs_.begin(), waitsMs_.end()); }

double EditorModel::MedianMs() const {
  if (waitsMs_.empty()) return 0;
  std::vector<double> sorted = waitsMs_;
  std::sort(sorted.begin(), sorted.end());
  // An even count gives the upper of the middle two: 1, 2, 3, 4 gives 3.
  return sorted[sorted.size() / 2];
}

void Crowd::HoldFor(std::chrono::seconds time, const std::function<void()>& fresh) {
  std::atomic<bool> stop{false};
  std::thread keeper([&] {
    const std::string request = Request(port_, "/poll");
    std::vector<int> idle(size_t(idle_), -1), slow(size_t(slow_), -1);
    std::vector<size_t> slowSent(size_t(slow_), 0);
    auto nextByte = Clock::now();
    // A connection the program closed comes back a second later, as a
    // script that retries would.
    std::vector<Clock::time_point> idleClosed(idle.size()), slowClosed(slow.size());
    const auto reopen = [&](int& fd, Clock::time_point& closedAt) {
      char b;
      if (fd >= 0) {
        // Peeking leaves any answer unread. 0 means the peer closed, while EAGAIN means open but
        // quiet.
        const ssize_t r = ::recv(fd, &b, 1, MSG_PEEK | MSG_DONTWAIT);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINPROGRESS)) {
          ::close(fd);
          fd = -1;
          closedAt = Clock::now();
        }
      }
      if (fd < 0 && Clock::now() - closedAt >= 1s) fd = Connect(port_, true);
      return fd;
    };
    while (!stop) {
      for (size_t i = 0; i < idle.size(); ++i) reopen(idle[i], idleClosed[i]);
      const bool byteDue = Clock::now() >= nextByte;
      for (size_t i = 0; i < slow.size(); ++i) {
        const int before = slow[i];
        // A closed connection stays at -1 for at least a second, so a new one shows as a change
        // even if it gets the same descriptor number. Its request then starts from the first byte.
        if (reopen(slow[i], slowClosed[i]) != before) slowSent[i] = 0;
        // The modulo starts the next request once one is complete; a byte that was not accepted is
        // tried again.
        if (byteDue && slow[i] >= 0 &&
            ::send(slow[i], request.data() + slowSent[i] % request.size(), 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1)
          ++slowSent[i];
      }
      if (byteDue) nextByte += 1s;
      std::this_thread::sleep_for(20ms);
    }
    for (int fd : idle)
      if (fd >= 0) ::close(fd);
    for (int fd : slow)
      if (fd >= 0) ::close(fd);
  });
  std::this_thread::sleep_for(500ms);  // the crowd has arrived
  const auto end = Clock::now() + time;
  while (Clock::now() < end) {
    fresh();
    std::this_thread::sleep_for(500ms);
  }
  stop = true;
  keeper.join();
}

double FirstPollMs(int port) {
  const auto start = Clock::now();
  sim::EditorClient client(port);
  if (!client.connect() || !client.getBlocking("/poll", 2000)) return -1;
  return MsSince(start);
}

size_t Pipelined(int port, const std::string& requests, size_t expected) {
  const int fd = Connect(port, false);
  if (fd < 0) return 0;
  // Sending and reading must overlap: if the answers went unread until all requests were out, full
  // socket buffers could stall both ends.
  std::thread sender([&] { SendAll(fd, requests); });
  AnswerCounter counter;
  char buf[64 * 1024];
  const auto deadline = Clock::now() + 120s;
  while (counter.answers < expected && Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // The one-second timeout lets the loop recheck its deadline when nothing arrives.
    if (::poll(&p, 1, 1000) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    counter.Add(buf, size_t(n));
  }
  ::shutdown(fd, SHUT_RDWR);
  // The shutdown frees a sender blocked in send. Closing waits for the join, so the sender never
  // uses a descriptor number that has been reassigned.
  sender.join();
  ::close(fd);
  return counter.answers;
}

std::string Requests(int port, int n, const std::function<std::string(int)>& path) {
  std::string all;
  for (int i = 0; i < n; ++i) all += Request(port, path(i));
  return all;
}

size_t NonReadingFlood(int port, std::chrono::seconds time) {
  const int fd = Connect(port, false);
  if (fd < 0) return 0;
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  std::string chunk;
  for (int i = 0; i < 200; ++i) chunk += Request(port, "/poll");
  size_t sent = 0;
  const auto end = Clock::now() + time;
  while (Clock::now() < end) {
    // Resumes at the exact byte where the last send stopped, so the stream stays a run of whole
    // requests. With a chunk of 54,000 bytes and 54,100 sent, it continues at offset 100.
    const ssize_t n = ::send(fd, chunk.data() + sent % chunk.size(), chunk.size() - sent % chunk.size(), MSG_NOSIGNAL);
    if (n > 0)
      sent += size_t(n);
    else if (errno == EAGAIN || errno == EWOULDBLOCK)
      std::this_thread::sleep_for(1ms);
    else
      break;
  }
  ::close(fd);
  return sent;
}

}  // namespace bench
