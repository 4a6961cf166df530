// The program beside nginx and beside the floor (a minimal epoll server of our
// own), all serving the same poll bytes on 127.0.0.1 at the same time: the
// editor's model (10 connections at 30 Hz each) and flat-out keep-alive load,
// as ratios, in five rounds and their medians; then, for the program alone,
// instructions and allocations per poll on its main thread, system calls per
// poll, and the idle CPU of a connected PicoBoard. Run bench/setup-bench.sh
// first (nginx, strace).
//
//   veltrix_side_by_side [seconds per phase, default 10] [idle seconds, default 30]
// A phase of 0 seconds skips the comparison, an idle time of 0 the idle and
// system-call figures: for a run under callgrind, which counts the
// instructions per poll where the hardware counter is refused:
//   valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes veltrix_side_by_side 0 0
#include <arpa/inet.h>
#include <linux/perf_event.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "floor_server.h"
#include "poll_clients.h"
#include "sim/editor_client.h"
#include "sim/picoboard_sim.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"
#include "stress_clients.h"

// Allocations of the main thread, counted while a measurement runs.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
namespace {
std::atomic<bool> g_counting{false};
thread_local bool tl_main = false;
size_t g_allocations = 0;
}  // namespace
extern "C" void* malloc(size_t n) {
  if (tl_main && g_counting) ++g_allocations;
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m) {
  if (tl_main && g_counting) ++g_allocations;
  return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n) {
  if (tl_main && g_counting) ++g_allocations;
  return __libc_realloc(p, n);
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Server {
  const char* name;
  int port;
};

struct Latency {
  double p50 = 0, p99 = 0, max = 0;
};

Latency Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {bench::Percentile(ms, 0.5), bench::Percentile(ms, 0.99), ms.empty() ? 0 : ms.back()};
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// nginx with one worker, keep-alive and no log, serving the body as a file.
pid_t StartNginx(const std::filesystem::path& dir, const std::string& body, int port) {
  std::filesystem::create_directories(dir / "www");
  std::filesystem::permissions(dir, std::filesystem::perms::all, std::filesystem::perm_options::add);
  std::filesystem::permissions(dir / "www", std::filesystem::perms::all, std::filesystem::perm_options::add);
  std::ofstream(dir / "www" / "poll") << body;
  std::ofstream(dir / "nginx.conf") << "worker_processes 1;\ndaemon off;\npid " << (dir / "nginx.pid").string()
                                    << ";\nerror_log " << (dir / "error.log").string()
                                    << ";\nevents { worker_connections 1024; }\n"
                                       "http {\n  access_log off;\n  keepalive_requests 100000000;\n"
                                       "  keepalive_timeout 3600s;\n  server {\n    listen 127.0.0.1:"
                                    << port << ";\n    root " << (dir / "www").string()
                                    << ";\n    location / {\n      default_type \"text/html; charset=ISO-8859-1\";\n"
                                       "      add_header Access-Control-Allow-Origin *;\n"
                                       "      try_files /poll =404;\n    }\n  }\n}\n";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string conf = (dir / "nginx.conf").string(), prefix = dir.string() + "/";
    ::execlp("nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  return pid;
}

bool Answers(int port) {
  for (int i = 0; i < 100; ++i) {
    sim::EditorClient c(port);
    if (c.connect() && c.getBlocking("/poll", 1000)) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The program's figures over the floor's and nginx's in one round.
struct Ratios {
  double p50ToFloor = 0, p99ToFloor = 0, throughputToNginx = 0;
};

double Median(std::vector<double> v) { return Of(std::move(v)).p50; }

void EditorsModel(const std::vector<Server>& servers, std::chrono::seconds time, Ratios& ratios) {
  std::printf("\nthe editor's model: 10 connections at 30 Hz on each server, all at once, %llds\n",
              (long long)time.count());
  std::vector<std::vector<std::unique_ptr<bench::EditorModel>>> editors(servers.size());
  {
    for (size_t s = 0; s < servers.size(); ++s)
      for (int c = 0; c < 10; ++c) {
        editors[s].push_back(std::make_unique<bench::EditorModel>(servers[s].port));
        editors[s].back()->Start();
        std::this_thread::sleep_for(3ms);  // spread over the frame, as ten tabs would be
      }
    std::this_thread::sleep_for(time);
    for (auto& list : editors)
      for (auto& e : list) e->Stop();
  }
  std::vector<Latency> l;
  for (size_t s = 0; s < servers.size(); ++s) {
    std::vector<double> all;
    bool failed = false;
    for (auto& e : editors[s]) {
      all.insert(all.end(), e->WaitsMs().begin(), e->WaitsMs().end());
      failed = failed || e->Failed();
    }
    l.push_back(Of(all));
    std::printf("  %-8s %6zu polls  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms%s\n", servers[s].name, all.size(),
                l.back().p50, l.back().p99, l.back().max, failed ? "  (a poll went unanswered)" : "");
  }
  ratios.p50ToFloor = l[0].p50 / l[2].p50;
  ratios.p99ToFloor = l[0].p99 / l[2].p99;
  std::printf("  program / floor: p50 %.2f, p99 %.2f   program / nginx: p50 %.2f, p99 %.2f\n", ratios.p50ToFloor,
              ratios.p99ToFloor, l[0].p50 / l[1].p50, l[0].p99 / l[1].p99);
}

void FlatOut(const std::vector<Server>& servers, std::chrono::seconds time, Ratios& ratios) {
  std::printf("\nflat-out keep-alive: 10 connections on each server, all at once, %llds\n", (long long)time.count());
  std::vector<std::atomic<size_t>> polls(servers.size());
  std::vector<std::vector<double>> waits(servers.size() * 10);
  {
    std::vector<std::thread> threads;
    const auto end = Clock::now() + time;
    for (size_t s = 0; s < servers.size(); ++s)
      for (int c = 0; c < 10; ++c)
        threads.emplace_back([&, s, c] {
          sim::EditorClient client(servers[s].port);
          if (!client.connect()) return;
          while (Clock::now() < end) {
            const auto start = Clock::now();
            if (!client.getBlocking("/poll", 5000)) return;
            waits[s * 10 + size_t(c)].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++polls[s];
          }
        });
    for (auto& t : threads) t.join();
  }
  std::vector<double> rate;
  for (size_t s = 0; s < servers.size(); ++s) {
    std::vector<double> all;
    for (int c = 0; c < 10; ++c)
      all.insert(all.end(), waits[s * 10 + size_t(c)].begin(), waits[s * 10 + size_t(c)].end());
    const Latency l = Of(all);
    rate.push_back(double(polls[s]) / double(time.count()));
    std::printf("  %-8s %9.0f polls/s  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", servers[s].name, rate.back(), l.p50,
                l.p99, l.max);
  }
  ratios.throughputToNginx = rate[0] / rate[1];
  std::printf("  program / nginx throughput %.2f, program / floor %.2f\n", ratios.throughputToNginx, rate[0] / rate[2]);
}

// On a shared machine the figures swing from one run to the next by more
// than the margins that matter: the phases run in several rounds, every round
// is printed, and the medians stand for the run.
void Rounds(const std::vector<Server>& servers, std::chrono::seconds phase) {
  constexpr int kRounds = 5;
  std::vector<double> p50, p99, throughput;
  for (int round = 1; round <= kRounds; ++round) {
    std::printf("\nround %d of %d\n", round, kRounds);
    Ratios r;
    EditorsModel(servers, phase, r);
    FlatOut(servers, phase, r);
    p50.push_back(r.p50ToFloor);
    p99.push_back(r.p99ToFloor);
    throughput.push_back(r.throughputToNginx);
  }
  std::printf(
      "\nmedians of %d rounds: editor's model program / floor p50 %.2f, p99 %.2f; "
      "flat-out program / nginx throughput %.2f\n",
      kRounds, Median(p50), Median(p99), Median(throughput));
}

long OpenInstructionCounter() {
  perf_event_attr attr{};
  attr.type = PERF_TYPE_HARDWARE;
  attr.size = sizeof attr;
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.disabled = 1;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  return ::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0);
}

// One poll at a time from a thread, so that the main thread does a poll's
// work and nothing else.
void PerPoll(int port, int polls) {
  std::printf("\nper poll on the program's main thread (%d polls, one at a time)\n", polls);
  const long counter = OpenInstructionCounter();
  sim::EditorClient client(port);
  client.connect();
  client.getBlocking("/poll", 2000);
  // The window's first paint comes once, on a later loop turn: not a poll's work.
  sim::pumpFor(500ms);
  uint64_t instructions = 0;
  g_allocations = 0;
  if (counter >= 0) {
    ::ioctl(int(counter), PERF_EVENT_IOC_RESET, 0);
    ::ioctl(int(counter), PERF_EVENT_IOC_ENABLE, 0);
  }
  g_counting = true;
  // Under valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes
  // the main thread's file then holds these polls' instructions alone.
  CALLGRIND_START_INSTRUMENTATION;
  bench::RunBesideLoop([&] {
    for (int i = 0; i < polls; ++i) client.getBlocking("/poll", 2000);
  });
  CALLGRIND_STOP_INSTRUMENTATION;
  g_counting = false;
  if (counter >= 0) {
    ::ioctl(int(counter), PERF_EVENT_IOC_DISABLE, 0);
    ::read(int(counter), &instructions, sizeof instructions);
    ::close(int(counter));
    std::printf("  instructions outside the kernel: %.0f per poll\n", double(instructions) / polls);
  } else {
    std::printf("  instructions: no hardware counter here (perf_event_open refused)\n");
  }
  std::printf("  allocations: %.1f per poll\n", double(g_allocations) / polls);
}

// strace attached to the main thread alone, its summary read back.
void SyscallsPerPoll(int port, int polls, const std::filesystem::path& dir) {
  const std::string out = (dir / "strace.txt").string();
  const std::string tid = std::to_string(::syscall(SYS_gettid));
  sim::EditorClient client(port);
  client.connect();
  const pid_t strace = ::fork();
  if (strace == 0) {
    ::execlp("strace", "strace", "-c", "-q", "-o", out.c_str(), "-p", tid.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  sim::pumpFor(1s);  // attached
  bench::RunBesideLoop([&] {
    for (int i = 0; i < polls; ++i) client.getBlocking("/poll", 2000);
  });
  ::kill(strace, SIGINT);
  bench::RunBesideLoop([&] { ::waitpid(strace, nullptr, 0); });
  std::ifstream summary(out);
  for (std::string line; std::getline(summary, line);) {
    if (line.find("total") == std::string::npos) continue;
    std::istringstream fields(line);
    double percent = 0, seconds = 0, calls = 0;
    std::string usecs;
    fields >> percent >> seconds >> usecs >> calls;
    std::printf("  system calls: %.2f per poll (strace on the main thread)\n", calls / polls);
    return;
  }
  std::printf("  system calls: strace gave no summary (is it installed, may it attach?)\n");
}

double ThreadCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the loop until the other end of this pipe closes (its process ended
// or let go).
void PumpUntilClosed(int fd) {
  QSocketNotifier closed(fd, QSocketNotifier::Read);
  bool gone = false;
  QObject::connect(&closed, &QSocketNotifier::activated, [&gone] { gone = true; });
  sim::pumpUntil([&] { return gone; }, std::chrono::hours(24));
}

// A simulated PicoBoard in a process of its own, as a real board is no work
// of the program's: its pty's path is returned; it ends with the process that
// started it. Called before this process has any thread of Qt's (it forks).
std::string StartBoardProcess() {
  int path[2], parentGone[2];
  if (::pipe(path) != 0 || ::pipe(parentGone) != 0) return {};
  if (::fork() == 0) {
    ::close(path[0]);
    ::close(parentGone[1]);
    sim::TestApp();
    sim::PicoBoardSim board;
    board.readings = {4, 512, 1023, 1023, 1023, 0, 100, 200, 1023};
    const std::string line = board.slavePath() + "\n";
    [[maybe_unused]] ssize_t n = ::write(path[1], line.data(), line.size());
    ::close(path[1]);
    PumpUntilClosed(parentGone[0]);
    std::_Exit(0);
  }
  ::close(path[1]);
  ::close(parentGone[0]);  // the write end stays open until this process ends
  std::string got;
  char c = 0;
  while (::read(path[0], &c, 1) == 1 && c != '\n') got += c;
  ::close(path[0]);
  return got;
}

// The program with a connected PicoBoard (simulated in a process of its own).
struct Program {
  explicit Program(std::string board) : boardPath(std::move(board)) {}
  std::string boardPath;
  sim::ProgramRig rig{"[Target]\nBoard=PicoBoard\n"};
  bool Connected() {
    rig.Open();
    rig.Connect("PicoBoard", boardPath);
    return sim::pumpUntil([&] { return rig.StatusText() == "Link established with PicoBoard"; }, 5s);
  }
};

// The comparison runs the program in a process of its own, as nginx and
// the floor have theirs, so that the clients' threads are not its threads.
int RunProgramProcess(int ready, int stop) {
  std::string board = StartBoardProcess();
  sim::TestApp();
  Program program(std::move(board));
  const char state = program.Connected() ? 'y' : 'n';
  [[maybe_unused]] ssize_t n = ::write(ready, &state, 1);
  PumpUntilClosed(stop);
  return 0;
}

void Compare(std::chrono::seconds phase) {
  int ready[2], stop[2];
  if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
  // Taken before the fork, so that the program's process and this one agree
  // on the program's ports.
  sim::ProgramRig::TestPortOffset();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::close(stop[1]);
    std::_Exit(RunProgramProcess(ready[1], stop[0]));
  }
  ::close(ready[1]);
  ::close(stop[0]);
  char state = 'n';
  [[maybe_unused]] ssize_t n = ::read(ready[0], &state, 1);
  const int programPort = sim::ProgramRig::HttpPort("PicoBoard");
  std::string answer, body;
  {
    // Closed before the editors come: ten of them fill the program's pool.
    sim::EditorClient c(programPort);
    if (state == 'y' && c.connect())
      if (auto r = c.getBlocking("/poll", 2000)) {
        body = r->body;
        answer = r->statusLine + "\r\n" + r->headers + "\r\n\r\n" + r->body;
      }
  }
  if (body.empty()) {
    std::printf("the program with its PicoBoard did not answer a poll\n");
  } else {
    std::printf("the poll answer: %zu bytes, body %zu bytes\n", answer.size(), body.size());
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("veltrix-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int floorPort = 0;
    const pid_t floor = bench::StartFloorServer(answer, floorPort);
    const int nginxPort = FreePort();
    const pid_t nginx = StartNginx(dir, body, nginxPort);
    if (!Answers(nginxPort) || !Answers(floorPort)) {
      std::printf("nginx or the floor server does not answer (run bench/setup-bench.sh)\n");
    } else {
      const std::vector<Server> servers = {{"program", programPort}, {"nginx", nginxPort}, {"floor", floorPort}};
      Rounds(servers, phase);
    }
    if (nginx > 0) ::kill(nginx, SIGQUIT);
    if (floor > 0) ::kill(floor, SIGKILL);
    ::waitpid(nginx, nullptr, 0);
    ::waitpid(floor, nullptr, 0);
    std::filesystem::remove_all(dir);
  }
  ::close(stop[1]);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
}

}  // namespace

int main(int argc, char** argv) {
  tl_main = true;
  const std::chrono::seconds phase(argc > 1 ? std::atoi(argv[1]) : 10);
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
  ::signal(SIGPIPE, SIG_IGN);
  // Before this process has any thread of Qt's: it forks.
  if (phase.count() > 0) Compare(phase);

  // The counters need the program in this process.
  std::string board = StartBoardProcess();
  sim::TestApp();
  Program program(std::move(board));
  if (!program.Connected()) {
    std::printf("the PicoBoard did not connect: %s\n", program.rig.StatusText().c_str());
    return 2;
  }
  const int programPort = sim::ProgramRig::HttpPort("PicoBoard");
  PerPoll(programPort, 2000);
  if (idleSeconds == 0) return 0;
  const std::filesystem::path dir = program.rig.home() / "bench";
  std::filesystem::create_directories(dir);
  SyscallsPerPoll(programPort, 2000, dir);

  std::printf("\na connected PicoBoard, idle for %ds\n", idleSeconds);
  const double before = ThreadCpuSeconds();
  sim::pumpFor(std::chrono::seconds(idleSeconds));
  const double used = ThreadCpuSeconds() - before;
  std::printf("  main thread: %.3f%% of a core (the simulated board runs in a process of its own)\n",
              100 * used / idleSeconds);
  return 0;
}
