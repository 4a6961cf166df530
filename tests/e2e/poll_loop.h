#pragma once
// The editor's poll loop: "GET /poll" about 30 times a second on one
// keep-alive connection, from a thread of its own as the editor is a program
// of its own. The test's main thread keeps the program's event loop running.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class PollLoop {
 public:
  static constexpr int kIntervalMs = 33;

  explicit PollLoop(int port);
  ~PollLoop();
  PollLoop(const PollLoop&) = delete;
  PollLoop& operator=(const PollLoop&) = delete;

  // The body of the latest answer; "" before the first.
  std::string latest() const;
  // Pumps the program's loop until an answer satisfies want; false when
  // none did within limitMs.
  bool waitFor(const std::function<bool(const std::string&)>& want, int limitMs = 3000);
  bool waitForAnswer(const std::string& exact, int limitMs = 3000) {
    return waitFor([&](const std::string& a) { return a == exact; }, limitMs);
  }
  int answers() const;
  // Polls that got no answer (or a status other than 200).
  int failures() const { return failures_; }

 private:
  void Run(int port);

  mutable std::mutex mutex_;
  std::vector<std::string> unseen_;
  std::string latest_;
  int answers_ = 0;
  std::atomic<int> failures_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The text with its line ends shown, for failure messages.
std::string Visible(const std::string& text);

}  // namespace e2e
