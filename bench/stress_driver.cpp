// The program under abuse: idle and slow connections, a pipelined burst, a
// client that sends without reading, a flood of endless wait blocks, and a
// SIGTERM. While each runs, an editor-model client polls at 30 Hz on its own
// connection, as the Scratch editor does; the figures are its waits, the
// program's memory and what it answers. Traffic goes to 127.0.0.1 only.
//
//   veltrix_stress            the full run (a few minutes)
//   veltrix_stress --short    the CI run, under a minute, same limits
// Exit status 0 when every figure holds its limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/editor_client.h"
#include "sim/private_home.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"
#include "stress_clients.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kMaxEditorWaitMs = 100;
constexpr double kMaxGrowthMb = 20;
constexpr size_t kMaxPollBytes = 4096;

struct Verdict {
  int failed = 0;
  void Check(bool ok, const char* what, double value, double limit, const char* unit) {
    std::printf("  %-58s %10.1f %-3s (limit %.0f) %s\n", what, value, unit, limit, ok ? "ok" : "FAILED");
    if (!ok) ++failed;
  }
};

double RssMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Runs work on a thread of its own while the program's loop runs here;
// returns the highest memory use seen meanwhile.
double WhileProgramRuns(const std::function<void()>& work) {
  double peak = RssMb();
  QTimer sample;
  QObject::connect(&sample, &QTimer::timeout, [&peak] { peak = std::max(peak, RssMb()); });
  sample.start(20);
  bench::RunBesideLoop(work);
  return std::max(peak, RssMb());
}

// Everything scenario work does runs beside an editor that polls at 30 Hz.
// What the attack sends is built before, so that the growth is the program's.
struct Scenario {
  double editorMaxMs = 0;
  double growthMb = 0;
  bool editorFailed = false;
};

Scenario WithEditor(int port, const std::function<void()>& attack) {
  const double before = RssMb();
  bench::EditorModel editor(port);
  editor.Start();
  const double peak = WhileProgramRuns([&] {
    std::this_thread::sleep_for(300ms);  // the editor is polling before the attack starts
    attack();
    // While the loop still runs: a poll on its way must get its answer.
    editor.Stop();
  });
  Scenario s;
  s.editorMaxMs = editor.MaxMs();
  s.editorFailed = editor.Failed();
  s.growthMb = peak - before;
  std::printf("  (editor: %d polls, p50 %.2f ms)\n", editor.Polls(), editor.MedianMs());
  return s;
}

void IdleAndSlow(int port, bool shortRun, Verdict& v) {
  std::printf("50 idle and 10 one-byte-a-second connections held, fresh connections arrive\n");
  double worstFirstPoll = 0;
  bool freshFailed = false;
  Scenario s = WithEditor(port, [&] {
    bench::Crowd crowd(port, 50, 10);
    crowd.HoldFor(shortRun ? 3s : 15s, [&] {
      // A reload of the editor: a new connection and its first poll.
      double ms = bench::FirstPollMs(port);
      if (ms < 0) freshFailed = true;
      worstFirstPoll = std::max(worstFirstPoll, ms);
    });
  });
  v.Check(!freshFailed && worstFirstPoll <= kMaxEditorWaitMs, "slowest first poll of a fresh connection",
          worstFirstPoll, kMaxEditorWaitMs, "ms");
  v.Check(!s.editorFailed && s.editorMaxMs <= kMaxEditorWaitMs, "longest wait of the polling editor", s.editorMaxMs,
          kMaxEditorWaitMs, "ms");
}

void Burst(int port, Verdict& v) {
  std::printf("one burst of 40,000 pipelined polls\n");
  size_t answers = 0;
  const std::string burst = bench::Requests(port, 40000, [](int) { return std::string("/poll"); });
  Scenario s = WithEditor(port, [&] { answers = bench::Pipelined(port, burst, 40000); });
  v.Check(answers == 40000, "answers to the burst", double(answers), 40000, "");
  v.Check(!s.editorFailed && s.editorMaxMs <= kMaxEditorWaitMs, "longest wait of the polling editor", s.editorMaxMs,
          kMaxEditorWaitMs, "ms");
  v.Check(s.growthMb < kMaxGrowthMb, "memory growth", s.growthMb, kMaxGrowthMb, "MB");
}

void NonReadingFlood(int port, bool shortRun, Verdict& v) {
  std::printf("a client that sends polls and never reads\n");
  size_t sentMb = 0;
  Scenario s = WithEditor(port, [&] { sentMb = bench::NonReadingFlood(port, shortRun ? 4s : 20s) >> 20; });
  std::printf("  (the flood got %zu MB of requests in before the program stopped reading it)\n", sentMb);
  v.Check(!s.editorFailed && s.editorMaxMs <= kMaxEditorWaitMs, "longest wait of the polling editor", s.editorMaxMs,
          kMaxEditorWaitMs, "ms");
  v.Check(s.growthMb < kMaxGrowthMb, "memory growth", s.growthMb, kMaxGrowthMb, "MB");
}

void EndlessWaitBlocks(int port, sim::ProgramRig& rig, Verdict& v) {
  std::printf("100,000 wait blocks of a million seconds each\n");
  size_t answers = 0, pollBytes = 0;
  const std::string blocks =
      bench::Requests(port, 100000, [](int i) { return "/motorOnFor/" + std::to_string(i + 1) + "/motor/1000000"; });
  const double before = RssMb();
  const double peak = WhileProgramRuns([&] {
    answers = bench::Pipelined(port, blocks, 100000);
    sim::EditorClient c(port);
    if (c.connect())
      if (auto r = c.getBlocking("/poll", 2000)) pollBytes = r->body.size();
  });
  std::printf("  (memory growth %.1f MB)\n", peak - before);
  v.Check(answers == 100000, "answers to the wait blocks", double(answers), 100000, "");
  v.Check(pollBytes > 0 && pollBytes < kMaxPollBytes, "poll answer", double(pollBytes), kMaxPollBytes, "B");
  v.Check(rig.dialogs.shown.empty(), "dialogs shown", double(rig.dialogs.shown.size()), 0, "");
}

// The real program in a process of its own, with a home of its own.
void Sigterm(const char* program, Verdict& v) {
  std::printf("SIGTERM to a running program\n");
  sim::PrivateHome home("stress-sigterm");
  const std::filesystem::path config = home.configFolder();
  std::filesystem::path settings, lock;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execl(program, program, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  // Started once it holds its lock; then give its window a moment to open.
  const auto started = [&] {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
      if (entry.path().extension() == ".lock") return lock = entry.path(), true;
    return false;
  };
  const auto deadline = Clock::now() + 20s;
  while (!started() && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(1s);
  ::kill(pid, SIGTERM);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  bool saved = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
    if (entry.path().extension() == ".ini") saved = true;
  const bool exited = WIFEXITED(status);
  v.Check(!lock.empty(), "the program started (held its lock)", !lock.empty(), 1, "");
  v.Check(exited && WEXITSTATUS(status) == 0, "exit code after SIGTERM", exited ? WEXITSTATUS(status) : -1, 0, "");
  v.Check(saved, "settings saved", saved, 1, "");
  v.Check(!lock.empty() && !std::filesystem::exists(lock), "lock released", std::filesystem::exists(lock), 0, "");
}

}  // namespace

int main(int argc, char** argv) {
  const bool shortRun = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  ::signal(SIGPIPE, SIG_IGN);
  sim::TestApp();
  Verdict v;
  {
    // WeDo: it has timed blocks, and without a hub its poll is answered at once.
    sim::ProgramRig rig("[Target]\nBoard=WeDo\n");
    rig.Open();
    const int port = sim::ProgramRig::HttpPort("WeDo");
    if (!rig.ServesChosenBoard()) {
      std::printf("the program does not listen on 127.0.0.1:%d\n", port);
      return 2;
    }
    IdleAndSlow(port, shortRun, v);
    Burst(port, v);
    NonReadingFlood(port, shortRun, v);
    EndlessWaitBlocks(port, rig, v);
  }
  Sigterm(VELTRIX_PROGRAM, v);
  std::printf(v.failed ? "%d figure(s) FAILED\n" : "every figure holds\n", v.failed);
  return v.failed ? 1 : 0;
}
