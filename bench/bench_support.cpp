// SPDX-License-Identifier: Zlib
#include "bench_support.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace bench {

// Reads the process and wall clocks, reduces samples to a percentile or mean, and prints a figure
// with its verdict against a target. CpuPercent takes differences of both clocks around repeated
// frames. Nothing is kept between calls, so reports may come in any order.
double ProcessCpuSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> values, double p)
{
    // Must come first: size() - 1 on an empty vector would wrap around.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank without interpolating: the median of 20 values gives 0.5 * 19 +
    // 0.5 = 10, the upper of the two middle ones.
    size_t index = static_cast<size_t>(p / 100.0 * (values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double Mean(const std::vector<double>& values)
{
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

double CpuPercent(const std::function<void()>& frame, double seconds)
{
    frame();
    double cpu = ProcessCpuSeconds(), wall = WallSeconds();
    while (WallSeconds() - wall < seconds) frame();
    // Divides by the time really elapsed, as the last frame may overrun the requested seconds.
    return 100 * (ProcessCpuSeconds() - cpu) / (WallSeconds() - wall);
}

namespace {

// A figure with up to three significant decimals, enough for microseconds and ratios.
std::string Figure(double value, const std::string& unit)
{
    char text[64];
    // From 1000 up, %.3g would switch to an exponent (1234 as 1.23e+03), hence %.0f for large
    // values.
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : "%.3g %s", value, unit.c_str());
    return text;
}

}  // namespace

void ReportTarget(const std::string& figure, const std::string& unit, double value,
                  std::optional<double> floor, double bound)
{
    // A zero floor gives infinity or NaN, and both fail the comparison below, so the target counts
    // as not met.
    const double measured = floor ? value / *floor : value;
    const bool met = measured <= bound;
    const std::string floorText = floor ? Figure(*floor, unit) : "-";
    char ratio[32] = "-", target[64];
    if (floor) {
        std::snprintf(ratio, sizeof ratio, "%.2f", measured);
        std::snprintf(target, sizeof target, "ratio <= %g", bound);
    } else {
        std::snprintf(target, sizeof target, "<= %s", Figure(bound, unit).c_str());
    }
    const std::string valueText = Figure(value, unit);
    std::fprintf(stderr, "  %s: %s, floor %s, ratio %s, target %s: %s\n", figure.c_str(), valueText.c_str(),
                 floorText.c_str(), ratio, target, met ? "met" : "NOT MET");
    if (const char* table = std::getenv("VELTRIX_BENCH_TABLE")) {
        // Appending keeps rows from earlier reports; if the file cannot be opened, the row is
        // dropped silently.
        if (std::FILE* f = std::fopen(table, "a")) {
            std::fprintf(f, "%s\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), valueText.c_str(), floorText.c_str(),
                         ratio, target, met ? "yes" : "NO");
            std::fclose(f);
        }
    }
}

}  // namespace bench
