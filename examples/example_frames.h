// SPDX-License-Identifier: Zlib
// The examples run until their window is closed; given a number of frames on the
// command line (as the tests do), they stop by themselves after that many.
#ifndef VELTRIX_EXAMPLE_FRAMES_H
#define VELTRIX_EXAMPLE_FRAMES_H

#include <cstdlib>

class FrameBudget {
public:
    FrameBudget(int argc, char** argv) : left_(argc > 1 ? std::atoi(argv[1]) : -1) {}
    // False once the budget given on the command line is spent.
    bool Next() { return left_ < 0 || left_-- > 0; }

private:
    int left_;
};

#endif
