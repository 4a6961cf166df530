#pragma once
// A script's forever loop around one command block, as the editor runs it:
// the block's request goes out every frame, 30 times a second, each on a
// request of its own, without waiting for the answer to the one before. A
// request takes a keep-alive connection whose last answer has come, or a new
// one while all are waiting: more than the server keeps, so that answers
// that never come cannot hold the loop back. From a thread of its own, as
// the editor is a program of its own; it ends by itself after maxMs.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class BlockStream {
 public:
  static constexpr int kIntervalMs = 33;
  static constexpr size_t kMaxConnections = 32;

  struct Block {
    int64_t dueMs;  // when the loop sent it (or would have, had a connection been free)
    int64_t answeredMs = -1;  // -1 while unanswered
  };

  BlockStream(int port, std::string path, int maxMs = 10000);
  ~BlockStream();
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;

  // Ends the loop; blocks still unanswered stay so.
  void Stop();
  std::vector<Block> blocks() const;

 private:
  void Run(int port, std::string path, int maxMs);

  mutable std::mutex mutex_;
  std::vector<Block> blocks_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Milliseconds on the clock BlockStream and the simulators use.
int64_t NowMs();

}  // namespace e2e
