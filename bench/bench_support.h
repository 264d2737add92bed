// SPDX-License-Identifier: Zlib
// Figures shared by the benchmarks: process CPU time, simple statistics, and the
// report of a figure against its target.
#ifndef VELTRIX_BENCH_SUPPORT_H
#define VELTRIX_BENCH_SUPPORT_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// CPU time (user + system) this process has used, in seconds.
double ProcessCpuSeconds();
// Wall-clock seconds from a fixed start.
double WallSeconds();
// The p-th percentile (0..100) of the values.
double Percentile(std::vector<double> values, double p);
double Mean(const std::vector<double>& values);
// Share of a core, in percent, that this process uses while it calls frame over and
// over for the given seconds (after one call to warm up).
double CpuPercent(const std::function<void()>& frame, double seconds);

// Reports a figure that has a target, on standard error and, when the environment
// variable VELTRIX_BENCH_TABLE names a file, as one tab-separated row appended to it
// (./run bench prints those rows as one table at the end). With a floor the target is
// value / floor <= bound; without one it is value <= bound, in the figure's unit.
void ReportTarget(const std::string& figure, const std::string& unit, double value,
                  std::optional<double> floor, double bound);

}  // namespace bench

#endif
