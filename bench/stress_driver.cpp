// The program under abuse: idle and slow connections, a pipelined burst, a
// client that sends without reading, a flood of endless wait blocks, a BLE
// device chooser open while a crowd of devices passes the dongle, and a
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
#include <QListWidget>
#include <QPushButton>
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

#include "sim/bled112_sim.h"
#include "sim/editor_client.h"
#include "sim/private_home.h"
#include "sim/program_rig.h"
#include "sim/sbrick_peripheral.h"
#include "sim/test_app.h"
#include "stress_clients.h"
#include "ui/BLE_SelectMac_Window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kMaxEditorWaitMs = 100;
constexpr double kMaxGrowthMb = 20;
constexpr size_t kMaxPollBytes = 4096;
constexpr double kMaxChooserRows = 100;
constexpr int kCrowdSize = 20000;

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

// Runs f on the main thread, where the windows and the pretend devices
// live, and waits until it has run there: the wait is the loop's delay, as a
// user's click meets it.
void OnLoop(const std::function<void()>& f) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

// Polls a state of the main thread until it holds or the time runs out.
bool LoopShows(const std::function<bool()>& cond, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    bool holds = false;
    OnLoop([&] { holds = cond(); });
    if (holds) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// The user connects an SBrick and the chooser stays open while a crowd of
// devices that pass the board's filter goes by, each heard twice; once the
// crowd's first kCrowdSize have come by, and more keep coming, the user
// presses Cancel.
void ChooserCrowd(bool shortRun, Verdict& v) {
  std::printf("the BLE device chooser open while %d SBricks pass by, then Cancel\n", kCrowdSize);
  sim::ProgramRig rig;
  rig.Open();
  sim::Bled112Sim dongle;
  const sim::SBrickPeripheral model;
  dongle.advertiseEveryMs = 10;
  const int perRound = shortRun ? 50 : 10;
  constexpr int kRoundsAfterCancel = 100;  // a second more of newcomers
  dongle.crowd = {.count = kCrowdSize + perRound * kRoundsAfterCancel,
                  .arrivePerRound = perRound,
                  .roundsInRange = 2,
                  .advertisements = model.advertisements};
  rig.ChooseBoard("SBrick");
  const int port = sim::ProgramRig::HttpPort("SBrick");
  bool modal = false, stillComing = false, closed = false;
  std::atomic<bool> startEnded{false};
  int rows = 0, arrived = 0, reports = 0;
  double cancelMs = -1, endMs = -1;
  Scenario s = WithEditor(port, [&] {
    // Connect runs its chooser's loop inside this event, as a click does.
    OnLoop([&] {
      QTimer::singleShot(0, [&] {
        rig.Connect("SBrick", dongle.slavePath());
        startEnded = true;
      });
    });
    modal = LoopShows([] { return BLE_SelectMac_Window::exists() && BLE_SelectMac_Window::instance().isModal(); }, 10s);
    if (modal) LoopShows([&] { return dongle.crowdArrived() >= kCrowdSize; }, 120s);
    OnLoop([&] {
      arrived = dongle.crowdArrived();
      reports = dongle.crowdReports();
      stillComing = !dongle.crowdPassed();
      if (BLE_SelectMac_Window::exists()) rows = BLE_SelectMac_Window::instance().lstMacAddress->count();
    });
    const auto cancel = Clock::now();
    OnLoop([&] {
      if (BLE_SelectMac_Window::exists()) BLE_SelectMac_Window::instance().btnCancel->click();
      closed = !BLE_SelectMac_Window::exists();
    });
    cancelMs = bench::MsSince(cancel);
    const auto deadline = Clock::now() + 10s;
    while (!startEnded && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    if (startEnded) endMs = bench::MsSince(cancel);
  });
  std::printf("  (%d came by in %d scan reports before Cancel; the start ended %.1f ms after it)\n", arrived, reports,
              endMs);
  v.Check(modal && stillComing && arrived >= kCrowdSize, "devices that came by before Cancel, more coming", arrived,
          kCrowdSize, "");
  v.Check(rows > 0 && rows <= kMaxChooserRows, "rows in the chooser", rows, kMaxChooserRows, "");
  v.Check(!s.editorFailed && s.editorMaxMs <= kMaxEditorWaitMs, "longest wait of the polling editor", s.editorMaxMs,
          kMaxEditorWaitMs, "ms");
  v.Check(closed && cancelMs <= kMaxEditorWaitMs, "Cancel to a closed chooser", cancelMs, kMaxEditorWaitMs, "ms");
  v.Check(s.growthMb < kMaxGrowthMb, "memory growth", s.growthMb, kMaxGrowthMb, "MB");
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
  ChooserCrowd(shortRun, v);
  Sigterm(VELTRIX_PROGRAM, v);
  std::printf(v.failed ? "%d figure(s) FAILED\n" : "every figure holds\n", v.failed);
  return v.failed ? 1 : 0;
}
