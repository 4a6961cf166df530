// The whole program with an NXT brick connected. The NXT waits on its brick
// with the event loop running, also inside an HTTP request ("readI2C" waits
// up to 5 s for its answer): the editor's poll on a second connection must
// still be answered well within the 500 ms after which the editor turns red.
// And the time from a motor command's arrival to its telegram on the line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bridge/ComLink.h"
#include "core/App.h"
#include "platform/text.h"
#include "poll_clients.h"
#include "sim/editor_client.h"
#include "sim/nxt_brick_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

const int kNxtPort = sim::ProgramRig::HttpPort("NXT");
constexpr auto kPollInterval = 33ms;  // the editor polls once per frame
constexpr int kPolls = 90;  // three seconds of polling
constexpr uint8_t kSetOutputState = 0x04;

struct Program {
  sim::ProgramRig rig;
  sim::NxtBrickSim brick;

  Program() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    rig.Open();
  }
  // A fresh link; with a sensor, an ultrasonic one on port 2, which every
  // tick reads.
  bool Connect(bool sensor = true) {
    brick.setMode(sim::PtyDevice::Mode::Answer);
    brick.replyDelayMs = 0;
    brick.attachUltrasonic(1, 42);
    if (!ComLink::flgComPortLinkEstablished || !platform::TextEquals(App::useBoard, "NXT")) {
      // Another board's benchmark may have left its board connected.
      if (!rig.ConnectShown()) rig.Disconnect();
      rig.Connect("NXT", brick.slavePath());
    }
    if (!ComLink::flgComPortLinkEstablished) return false;
    sim::EditorClient setup(kNxtPort);
    return setup.connect() &&
           setup.get(sensor ? "/setupSensor/sensor2/NXT%20Ultrasonic%20(9846)" : "/setupSensor/sensor2/None");
  }
};

// Started once and kept for the process: the window and its server outlive
// every benchmark run.
Program& TheProgram() {
  static auto* program = new Program;
  return *program;
}

enum Brick { kPrompt, kSlow, kSilent };

// Polls at 30 Hz on one connection while another asks for an I2C register
// and the tick reads a sensor, with the brick answering at once, 400 ms late
// or not at all.
void BM_NxtPollWhileTheBrickIsWaitedFor(benchmark::State& state) {
  Program& program = TheProgram();
  std::vector<double> latenciesUs;
  for (auto _ : state) {
    state.PauseTiming();
    if (!program.Connect()) {
      state.SkipWithError("the NXT simulator did not link");
      return;
    }
    const auto brick = static_cast<Brick>(state.range(0));
    if (brick == kSlow) program.brick.replyDelayMs = 400;
    if (brick == kSilent) program.brick.setMode(sim::PtyDevice::Mode::Silent);
    std::vector<std::unique_ptr<sim::EditorClient>> pollers;
    pollers.push_back(std::make_unique<sim::EditorClient>(kNxtPort));
    sim::EditorClient command(kNxtPort);
    if (!pollers.back()->connect() || !command.connect()) {
      state.SkipWithError("cannot connect to the board's port");
      return;
    }
    state.ResumeTiming();
    std::thread reader([&command] { command.getBlocking("/readI2C/1/2/66", 8000); });
    bench::PollRound round = bench::PollFromThreads(pollers, kPolls, kPollInterval, 30s);
    reader.join();
    if (round.failed) {
      state.SkipWithError("a poll got no answer");
      break;
    }
    latenciesUs.insert(latenciesUs.end(), round.latenciesUs.begin(), round.latenciesUs.end());
  }
  state.counters["polls"] = double(latenciesUs.size());
  bench::ReportLatencies(state, latenciesUs);
  program.rig.Disconnect();  // the port is free for the next board's benchmark
}

BENCHMARK(BM_NxtPollWhileTheBrickIsWaitedFor)
    ->ArgName("brick_prompt0_slow1_silent2")
    ->Arg(kPrompt)
    ->Arg(kSlow)
    ->Arg(kSilent)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// From the editor's "motorOn" or "motorOff" leaving the client to the
// brick's SETOUTPUTSTATE being whole on the line: on an idle link, and while
// every tick reads an I2C sensor (a command that finds the link busy waits
// for the tick's sensor reads).
void BM_NxtMotorCommandToTelegram(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.Connect(state.range(0) != 0)) {
    state.SkipWithError("the NXT simulator did not link");
    return;
  }
  sim::EditorClient command(kNxtPort);
  if (!command.connect()) {
    state.SkipWithError("cannot connect to the board's port");
    return;
  }
  std::vector<double> latenciesUs;
  bool on = false;
  for (auto _ : state) {
    on = !on;
    const size_t before = program.brick.telegrams().size();
    const auto start = std::chrono::steady_clock::now();
    if (!command.get(on ? "/motorOn/motor%20A" : "/motorOff/motor%20A")) {
      state.SkipWithError("the command got no answer");
      break;
    }
    const auto& seen = program.brick.telegrams();
    const auto sent = [&]() -> const sim::NxtSeen* {
      for (size_t i = before; i < seen.size(); ++i)
        if (seen[i].opcode == kSetOutputState) return &seen[i];
      return nullptr;
    };
    if (!sim::pumpUntil([&] { return sent() != nullptr; }, 1s)) {
      state.SkipWithError("no output telegram reached the brick");
      break;
    }
    latenciesUs.push_back(std::chrono::duration<double, std::micro>(sent()->at - start).count());
  }
  bench::ReportLatencies(state, latenciesUs);
  program.rig.Disconnect();
}

BENCHMARK(BM_NxtMotorCommandToTelegram)
    ->ArgName("sensor")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
