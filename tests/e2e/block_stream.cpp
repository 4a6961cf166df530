/*
 * A worker thread repeats one pass: note a block as due, collect answers, then hand queued blocks
 * to idle connections. A block is known by its index in blocks_, which stays valid because blocks
 * are only appended. The mutex guards blocks_ alone; queue and connections are locals of the
 * thread.
 */
#include "e2e/block_stream.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

#include "sim/editor_client.h"

namespace e2e {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// thread_ is declared last in the class, so the mutex, the blocks and the stop flag exist before
// Run touches them.
BlockStream::BlockStream(int port, std::string path, int maxMs)
    : thread_([this, port, path = std::move(path), maxMs] { Run(port, path, maxMs); }) {}

BlockStream::~BlockStream() { Stop(); }

void BlockStream::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<BlockStream::Block> BlockStream::blocks() const {
  std::lock_guard lock(mutex_);
  return blocks_;
}

void BlockStream::Run(int port, std::string path, int maxMs) {
  struct Connection {
    std::unique_ptr<sim::EditorClient> client;
    std::optional<size_t> waitingFor;  // the block whose answer is due
  };
  std::vector<Connection> connections;
  std::deque<size_t> queued;  // blocks due while every connection waited
  const int64_t endMs = NowMs() + maxMs;
  int64_t nextMs = NowMs();
  while (!stop_ && NowMs() < endMs) {
    if (NowMs() >= nextMs) {
      std::lock_guard lock(mutex_);
      queued.push_back(blocks_.size());
      blocks_.push_back({NowMs()});
      // Counts from the planned time, not from now, so a slow pass is made up by the next ones.
      nextMs += kIntervalMs;
    }
    for (Connection& c : connections) {
      if (!c.waitingFor) continue;
      if (auto answer = c.client->readResponseBlocking(0)) {
        std::lock_guard lock(mutex_);
        blocks_[*c.waitingFor].answeredMs = NowMs();
        c.waitingFor.reset();
      } else if (c.client->closedByPeer()) {
        // The lost block is not sent again and keeps its -1.
        c.waitingFor.reset();
        c.client->connect();
      }
    }
    while (!queued.empty()) {
      Connection* free = nullptr;
      for (Connection& c : connections)
        if (!c.waitingFor && c.client->connected()) free = &c;
      if (!free && connections.size() < kMaxConnections) {
        auto client = std::make_unique<sim::EditorClient>(port);
        if (client->connect()) {
          connections.push_back({std::move(client), std::nullopt});
          free = &connections.back();
        }
      }
      if (!free) break;
      if (free->client->sendRaw(free->client->request(path))) free->waitingFor = queued.front();
      // Popped even when sending failed; that block stays unanswered.
      queued.pop_front();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace e2e
