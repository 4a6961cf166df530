// Editor connections that poll from threads of their own while the program
// runs on the main thread's event loop, each with at most one poll outstanding,
// as the Scratch editor has.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "sim/editor_client.h"

namespace bench {

struct PollRound {
  bool failed = false;  // some poll got no answer
  std::vector<double> latenciesUs;  // every poll's round trip
};

// Each client polls `polls` times; with a non-zero interval it keeps that pace
// (the editor polls once per frame), otherwise it polls as fast as answers come.
PollRound PollFromThreads(std::vector<std::unique_ptr<sim::EditorClient>>& clients, int polls,
                          std::chrono::milliseconds interval, std::chrono::seconds limit);

// The value below which the fraction p of the sorted samples lie.
double Percentile(const std::vector<double>& sorted, double p);

// Sorts the round trips and reports their median, 99th percentile and maximum.
void ReportLatencies(benchmark::State& state, std::vector<double>& latenciesUs);

}  // namespace bench
