// SPDX-License-Identifier: Zlib
// report-target: bench::ReportTarget for benchmarks that are not C++ programs (the
// browser build's, run by its test in Node), so that their figures join the table
// of ./run bench.
//
//   report-target FIGURE UNIT VALUE FLOOR BOUND     (FLOOR "-" when there is none)
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: report-target FIGURE UNIT VALUE FLOOR|- BOUND\n");
        return 2;
    }
    std::optional<double> floor;
    if (std::string(argv[4]) != "-") floor = std::atof(argv[4]);
    bench::ReportTarget(argv[1], argv[2], std::atof(argv[3]), floor, std::atof(argv[5]));
    return 0;
}
