// Figures shared by the benchmarks: process CPU time and simple statistics.
#ifndef VELTRIX_BENCH_SUPPORT_H
#define VELTRIX_BENCH_SUPPORT_H

#include <vector>

namespace bench {

// CPU time (user + system) this process has used, in seconds.
double ProcessCpuSeconds();
// Wall-clock seconds from a fixed start.
double WallSeconds();
// The p-th percentile (0..100) of the values.
double Percentile(std::vector<double> values, double p);
double Mean(const std::vector<double>& values);

}  // namespace bench

#endif
