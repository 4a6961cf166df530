// The whole program with an EV3 connected: how long an editor's motor command
// takes to reach the brick's line as a direct command (the queue waits for
// the next poll tick), and how long polls on a second connection take while
// the brick answers slowly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bridge/ComLink.h"
#include "poll_clients.h"
#include "sim/editor_client.h"
#include "sim/ev3_brick_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kEv3Port = sim::ProgramRig::HttpPort("EV3");
constexpr auto kPollInterval = std::chrono::milliseconds(33);
constexpr int kPolls = 60;  // two seconds of the editor's polling
constexpr int kSlowReplyMs = 300;

// `linked` is read once, right after Connect returns, and is not refreshed; both benchmarks test
// it before they measure.
struct Program {
  sim::ProgramRig rig;
  sim::Ev3BrickSim brick;
  bool linked = false;

  Program() {
    rig.Open();
    rig.Connect("EV3", brick.slavePath());
    linked = ComLink::flgComPortLinkEstablished;
  }
};

// The last argument 0 of setenv keeps a platform the caller has already set. The Program is built
// on the first call and never deleted, so both benchmarks share one rig, one brick and one link
// until the process ends.
Program& TheProgram() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static auto* program = new Program;
  return *program;
}

// Sorts the caller's vector in place, because Percentile indexes ascending samples and back() is
// then the maximum. With 30 samples p99 takes index 29 (0.99 * 30 = 29.7, cut), the same value as
// max_us; with no samples every figure is 0.
void Report(benchmark::State& state, std::vector<double>& samplesUs) {
  std::sort(samplesUs.begin(), samplesUs.end());
  state.counters["samples"] = double(samplesUs.size());
  state.counters["p50_us"] = bench::Percentile(samplesUs, 0.50);
  state.counters["p99_us"] = bench::Percentile(samplesUs, 0.99);
  state.counters["max_us"] = samplesUs.empty() ? 0 : samplesUs.back();
}

void BM_Ev3MotorCommandToDirectCommand(benchmark::State& state) {
  Program& program = TheProgram();
  // The slow-poll benchmark changes the delay on this same brick, so it is set here and not
  // assumed.
  program.brick.replyDelayMs = 0;
  sim::EditorClient editor(kEv3Port);
  if (!program.linked || !editor.connect()) {
    state.SkipWithError("the EV3 simulator did not link");
    return;
  }
  std::vector<double> latenciesUs;
  bool on = false;
  for (auto _ : state) {
    on = !on;
    // Counted before the command leaves, so that a frame from an earlier iteration cannot match.
    const size_t frames = program.brick.frames.size();
    const auto sent = Clock::now();
    if (!editor.get(on ? "/motorOn/motor%20A" : "/motorOff/motor%20A")) {
      state.SkipWithError("the command got no answer");
      break;
    }
    // The motor's own opcode on the line: power and start, or stop.
    const char opcode = static_cast<char>(on ? 0xA4 : 0xA3);
    size_t seen = frames;
    const bool reached = sim::pumpUntil(
        [&] {
          // `seen` lives outside the lambda, so each call looks only at frames that came since the
          // last one. A direct command starts with length (2 bytes), counter (2), type (1) and
          // variable sizes (2), which puts its first opcode at index 7; shorter frames are passed
          // over.
          for (; seen < program.brick.frames.size(); ++seen)
            if (program.brick.frames[seen].size() > 7 && program.brick.frames[seen][7] == opcode) return true;
          return false;
        },
        std::chrono::seconds(5));
    if (!reached) {
      state.SkipWithError("the direct command never reached the brick");
      break;
    }
    // The sample spans the HTTP answer as well as the wait for the frame.
    latenciesUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
  }
  Report(state, latenciesUs);
}

void BM_Ev3PollWhileTheBrickAnswersSlowly(benchmark::State& state) {
  Program& program = TheProgram();
  program.brick.replyDelayMs = kSlowReplyMs;
  std::vector<std::unique_ptr<sim::EditorClient>> clients;
  clients.push_back(std::make_unique<sim::EditorClient>(kEv3Port));
  if (!program.linked || !clients.back()->connect()) {
    state.SkipWithError("the EV3 simulator did not link");
    return;
  }
  std::vector<double> latenciesUs;
  for (auto _ : state) {
    bench::PollRound round = bench::PollFromThreads(clients, kPolls, kPollInterval, std::chrono::seconds(30));
    if (round.failed) {
      state.SkipWithError("a poll got no answer");
      break;
    }
    // The rounds are pooled: three iterations of 60 polls give 180 samples, so p99 is index 178,
    // one below the maximum.
    latenciesUs.insert(latenciesUs.end(), round.latenciesUs.begin(), round.latenciesUs.end());
  }
  program.brick.replyDelayMs = 0;
  Report(state, latenciesUs);
}

// Real time, because the wait for the brick would hardly show as CPU time.
BENCHMARK(BM_Ev3MotorCommandToDirectCommand)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ev3PollWhileTheBrickAnswersSlowly)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
