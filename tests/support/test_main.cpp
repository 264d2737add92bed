// SPDX-License-Identifier: Zlib
// The tests' main: GoogleTest, reporting on standard error, because every Engine
// reopens standard output onto its log file.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>

namespace {

// Replaces GoogleTest's own printer with one that writes each test's start, failures, skips and
// result to standard error, then runs the tests. No closing summary is printed; the overall
// outcome is the exit code.
class StderrReporter : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override
    {
        std::fprintf(stderr, "[ RUN      ] %s.%s\n", info.test_suite_name(), info.name());
    }
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.failed())
            std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                         result.line_number(), result.message());
        else if (result.skipped())
            std::fprintf(stderr, "Skipped: %s\n", result.message());
    }
    void OnTestEnd(const testing::TestInfo& info) override
    {
        // A skipped test has not failed, so it ends as OK after its Skipped line.
        std::fprintf(stderr, "[ %s ] %s.%s\n", info.result()->Failed() ? " FAILED " : "      OK",
                     info.test_suite_name(), info.name());
    }
};

// LeakSanitizer names a leak by the library whose code made it. Mesa's driver comes
// and goes with each OpenGL window, and what it leaves behind would be reported from a
// library no longer loaded, which no suppression can name. Held from the start, the
// driver and the libraries it needs stay, and tests/support/lsan.supp passes over them.
void HoldGlDriver()
{
#ifdef VELTRIX_GL_DRIVER
    for (const char* library : {VELTRIX_GL_DRIVER, "libGLX_mesa.so.0"}) dlopen(library, RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    HoldGlDriver();
    testing::InitGoogleTest(&argc, argv);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new StderrReporter);
    return RUN_ALL_TESTS();
}
