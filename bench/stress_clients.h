// The clients of the stress driver, each on plain sockets in threads of their
// own, so that the program's loop on the main thread serves them as it serves
// the editor.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Milliseconds from start until now.
double MsSince(std::chrono::steady_clock::time_point start);

// Runs work on a thread of its own while the program's event loop runs on
// this (the main) thread, until work has returned.
void RunBesideLoop(const std::function<void()>& work);

// The Scratch editor: one keep-alive connection, a poll every 33 ms.
class EditorModel {
 public:
  explicit EditorModel(int port) : port_(port) {}
  ~EditorModel() { Stop(); }
  void Start();
  void Stop();
  double MaxMs() const;
  double MedianMs() const;
  int Polls() const { return int(waitsMs_.size()); }
  // Some poll got no answer within two seconds.
  bool Failed() const { return failed_; }
  // Every poll's wait, in the order they were made (after Stop).
  const std::vector<double>& WaitsMs() const { return waitsMs_; }

 private:
  int port_;
  std::atomic<bool> stop_{false}, failed_{false};
  std::thread thread_;
  std::vector<double> waitsMs_;
};

// Idle connections that send nothing and slow ones that send a request one
// byte a second; both come back at once when the program closes them.
class Crowd {
 public:
  Crowd(int port, int idle, int slow) : port_(port), idle_(idle), slow_(slow) {}
  // Holds the crowd for the time given and calls fresh() twice a second meanwhile.
  void HoldFor(std::chrono::seconds time, const std::function<void()>& fresh);

 private:
  int port_, idle_, slow_;
};

// Milliseconds from connecting to the answer of the first poll; -1 without one.
double FirstPollMs(int port);
// n requests of the size a browser's player sends (about 270 bytes), for the
// paths path(0) .. path(n - 1), one after the other.
std::string Requests(int port, int n, const std::function<std::string(int)>& path);
// Sends the requests on one connection as fast as it can while reading the
// answers; returns the answers read (it stops at expected).
size_t Pipelined(int port, const std::string& requests, size_t expected);
// Sends polls without ever reading for the time given; returns the bytes sent.
size_t NonReadingFlood(int port, std::chrono::seconds time);

}  // namespace bench
