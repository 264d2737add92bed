// SPDX-License-Identifier: Zlib
// The tests' main: GoogleTest, reporting on standard error, because every Engine
// reopens standard output onto its log file.
#include <gtest/gtest.h>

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

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    // Release hands the printer to the caller, who must delete it; Append gives the new one to
    // GoogleTest.
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new StderrReporter);
    return RUN_ALL_TESTS();
}
