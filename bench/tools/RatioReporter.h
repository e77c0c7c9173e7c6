#pragma once
// Console reporter that also keeps each benchmark's time per iteration (ms, as reported), so a
// benchmark's main can print ratios between loops measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The time of the first benchmark whose name starts with `prefix`; 0 when none ran.
  double Get(const char* prefix) const {
    for (auto& [name, t] : ms)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0;
  }
};
