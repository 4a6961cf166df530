/*
 * Runs one polling thread per client while the calling thread pumps the event loop, then merges
 * the round trips and computes their percentiles. The caller must be the thread that runs the Qt
 * loop, since a server living there can answer only while it is pumped. The threads share just two
 * atomics, the count of finished clients and the failure flag.
 */
#include "poll_clients.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <thread>

#include "sim/test_app.h"

namespace bench {

PollRound PollFromThreads(std::vector<std::unique_ptr<sim::EditorClient>>& clients, int polls,
                          std::chrono::milliseconds interval, std::chrono::seconds limit) {
  // One vector per client, sized before the threads start, so each thread appends to its own
  // without a lock.
  std::vector<std::vector<double>> perClient(clients.size());
  std::atomic<size_t> finished{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (size_t c = 0; c < clients.size(); ++c) {
    threads.emplace_back([&, c] {
      auto next = std::chrono::steady_clock::now();
      for (int k = 0; k < polls && !failed; ++k) {
        const auto start = std::chrono::steady_clock::now();
        // One failure ends every client's loop at its next check; the failed poll's time is still
        // recorded.
        if (!clients[c]->getBlocking("/poll", 5000)) failed = true;
        perClient[c].push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (interval.count() > 0) {
          // Deadlines are absolute: at 33 ms, a poll that takes 50 ms is followed at once by the
          // next, whose deadline is 66 ms.
          next += interval;
          std::this_thread::sleep_until(next);
        }
      }
      ++finished;
      // A counter changed by another thread is no event: wake the main loop's
      // wait, which otherwise sleeps until its time limit once polls stop.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
  }
  sim::pumpUntil([&] { return finished == clients.size(); }, limit);
  for (auto& t : threads) t.join();

  PollRound round;
  round.failed = failed;
  for (auto& l : perClient) round.latenciesUs.insert(round.latenciesUs.end(), l.begin(), l.end());
  return round;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // For 60 samples p = 0.99 gives index 59; the min keeps p = 1 inside the vector.
  return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

void ReportLatencies(benchmark::State& state, std::vector<double>& latenciesUs) {
  std::sort(latenciesUs.begin(), latenciesUs.end());
  state.counters["p50_us"] = Percentile(latenciesUs, 0.50);
  state.counters["p99_us"] = Percentile(latenciesUs, 0.99);
  state.counters["max_us"] = latenciesUs.empty() ? 0 : latenciesUs.back();
}
}  // namespace bench
