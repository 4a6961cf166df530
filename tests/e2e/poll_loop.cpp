/*
 * A worker thread polls the server and stores each good body both as latest_ and in unseen_;
 * waitFor, on the test's thread, takes the unseen ones while it pumps the event loop. The mutex
 * guards these and answers_, while failures_ and stop_ are atomic. thread_ is declared last, so
 * the members Run uses exist before it starts.
 */
#include "e2e/poll_loop.h"

#include <chrono>

#include "sim/editor_client.h"
#include "sim/test_app.h"

namespace e2e {

PollLoop::PollLoop(int port) : thread_([this, port] { Run(port); }) {}

PollLoop::~PollLoop() {
  stop_ = true;
  thread_.join();
}

void PollLoop::Run(int port) {
  sim::EditorClient client(port);
  auto next = std::chrono::steady_clock::now();
  while (!stop_) {
    if (!client.connected() && !client.connect()) {
      ++failures_;
    } else if (auto r = client.getBlocking("/poll", 1000); r && r->statusLine == "HTTP/1.1 200 OK") {
      std::lock_guard lock(mutex_);
      latest_ = r->body;
      unseen_.push_back(r->body);
      ++answers_;
    } else {
      ++failures_;
      client.close();
    }
    // The schedule advances in fixed steps, so after a slow answer the following polls go out
    // without a pause until it has caught up.
    next += std::chrono::milliseconds(kIntervalMs);
    std::this_thread::sleep_until(next);
  }
}

std::string PollLoop::latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

int PollLoop::answers() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

bool PollLoop::waitFor(const std::function<bool(const std::string&)>& want, int limitMs) {
  return sim::pumpUntil(
      [&] {
        std::vector<std::string> fresh;
        {
          std::lock_guard lock(mutex_);
          // Taking the whole batch means each answer is offered to one wait only; those behind a
          // match are dropped with it.
          fresh.swap(unseen_);
        }
        for (const std::string& answer : fresh)
          if (want(answer)) return true;
        return false;
      },
      std::chrono::milliseconds(limitMs));
}

std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "<CR>";
    else if (c == '\n')
      out += "<LF>\n";
    else if (c == '\t')
      out += "<TAB>";
    else
      out += c;
  }
  return out;
}

}  // namespace e2e
