// The whole program with a PicoBoard connected: how long the editor's poll
// takes when ten editor connections each poll 30 times a second, as the
// editor does, while the board's frames keep arriving.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "sim/program_rig.h"
#include "poll_clients.h"
#include "bridge/ComLink.h"
#include "sim/editor_client.h"
#include "sim/picoboard_sim.h"
#include "sim/test_app.h"

namespace {

const int kPicoBoardPort = sim::ProgramRig::HttpPort("PicoBoard");
constexpr int kConnections = 10;  // the server's pool limit
constexpr auto kPollInterval = std::chrono::milliseconds(33);
constexpr int kPollsPerConnection = 30;  // one second of polling

struct Program {
  sim::ProgramRig rig;
  sim::PicoBoardSim board;
  bool linked = false;

  Program() {
    rig.Open();
    rig.Connect("PicoBoard", board.slavePath());
    linked = sim::pumpUntil([] { return ComLink::flgComPortLinkEstablished; }, std::chrono::seconds(3));
  }
};

// Started once and kept for the process: the window and its server outlive
// every benchmark run.
Program& TheProgram() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static auto* program = new Program;
  return *program;
}

void BM_PicoBoardPollAt30HzOnTenConnections(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.linked) {
    state.SkipWithError("the PicoBoard simulator did not link");
    return;
  }
  std::vector<std::unique_ptr<sim::EditorClient>> clients;
  for (int i = 0; i < kConnections; ++i) {
    clients.push_back(std::make_unique<sim::EditorClient>(kPicoBoardPort));
    if (!clients.back()->connect()) {
      state.SkipWithError("cannot connect to the board's port");
      return;
    }
  }

  std::vector<double> latenciesUs;
  for (auto _ : state) {
    bench::PollRound round =
        bench::PollFromThreads(clients, kPollsPerConnection, kPollInterval, std::chrono::seconds(30));
    if (round.failed) {
      state.SkipWithError("a poll got no answer");
      break;
    }
    latenciesUs.insert(latenciesUs.end(), round.latenciesUs.begin(), round.latenciesUs.end());
  }
  std::sort(latenciesUs.begin(), latenciesUs.end());
  state.counters["polls"] = double(latenciesUs.size());
  state.counters["p50_us"] = bench::Percentile(latenciesUs, 0.50);
  state.counters["p99_us"] = bench::Percentile(latenciesUs, 0.99);
}

BENCHMARK(BM_PicoBoardPollAt30HzOnTenConnections)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
