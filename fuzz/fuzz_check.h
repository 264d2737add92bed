// SPDX-License-Identifier: Zlib
// Stopping a fuzz target at a broken invariant: libFuzzer keeps the input that did it.
#ifndef VELTRIX_FUZZ_CHECK_H
#define VELTRIX_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

#endif
