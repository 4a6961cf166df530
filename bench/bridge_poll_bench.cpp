// The editor polls about 30 times a second per extension and turns its light
// red when an answer takes more than about 500 ms; this measures how fast the
// bridge answers /poll over ten keep-alive connections at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "bridge/SocketHandler.h"
#include "core/App.h"
#include "core/Utility.h"
#include "poll_clients.h"
#include "sim/editor_client.h"
#include "sim/test_app.h"

namespace {

constexpr int kConnections = 10;  // the server's pool limit
constexpr int kPollsPerConnection = 200;

// A poll answer of the size a PicoBoard gives: nine value lines.
void InstallPollingBoard() {
  BoardModule board;
  board.HandleScratch = [](std::string& body, const std::vector<std::string>&) {
    for (const char* name : {"slider", "light", "sound", "button", "resistance-A", "resistance-B", "resistance-C",
                             "resistance-D", "_busy"})
      body += std::string(name) + " 512\n";
  };
  BoardModules::Install("PicoBoard", std::move(board));
  App::useBoard = "PicoBoard";
  ComLink::flgComPortLinkEstablished = true;
}

void BM_PollOverTenKeepAliveConnections(benchmark::State& state) {
  sim::TestApp();
  InstallPollingBoard();
  SocketHandler server;
  server.setPort(0);  // the system picks a free port; no board's fixed port is needed
  if (!server.Listen()) {
    state.SkipWithError("cannot listen on loopback");
    return;
  }
  Utility::flgServerRunning = true;

  std::vector<std::unique_ptr<sim::EditorClient>> clients;
  for (int i = 0; i < kConnections; ++i) {
    clients.push_back(std::make_unique<sim::EditorClient>(server.Port()));
    if (!clients.back()->connect()) {
      state.SkipWithError("cannot connect");
      return;
    }
  }

  std::vector<double> latenciesUs;
  int64_t answered = 0;
  for (auto _ : state) {
    // The server runs on this thread's event loop.
    bench::PollRound round =
        bench::PollFromThreads(clients, kPollsPerConnection, std::chrono::milliseconds(0), std::chrono::seconds(60));
    if (round.failed) {
      state.SkipWithError("a poll got no answer");
      break;
    }
    latenciesUs.insert(latenciesUs.end(), round.latenciesUs.begin(), round.latenciesUs.end());
    answered += int64_t(kConnections) * kPollsPerConnection;
  }
  std::sort(latenciesUs.begin(), latenciesUs.end());
  state.counters["requests/s"] = benchmark::Counter(double(answered), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = bench::Percentile(latenciesUs, 0.50);
  state.counters["p99_us"] = bench::Percentile(latenciesUs, 0.99);
  Utility::flgServerRunning = false;
}

BENCHMARK(BM_PollOverTenKeepAliveConnections)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
