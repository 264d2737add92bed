// SPDX-License-Identifier: Zlib
// The real game under valgrind's memcheck for a while of random keys on the X display,
// then closed with left Alt+F4. Fails on any invalid memory access or definite leak
// outside the system's libraries (memcheck.supp), and when the game does not end with
// exit code 0. The GL driver is Mesa's softpipe, whose code valgrind can follow.
#include "game_harness.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace e2e;

namespace {

// Everything valgrind says about the run: the summaries, or the whole report when the
// run failed.
void ShowReport(bool whole)
{
    for (const std::string& line : testing_support::SplitLines(testing_support::ReadFile("memcheck.log"))) {
        if (whole || testing_support::Contains(line, "ERROR SUMMARY") ||
            testing_support::Contains(line, "definitely lost"))
            std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

TEST(GameUnderMemcheck, RandomKeysThenAltF4LeaveNoErrorsAndNoLeaks)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& file : fs::directory_iterator(KRUMMBOLT_STAGE_DIR)) {
        const std::string name = file.path().filename();
        if (name == "font.png" || name == "tlo.png" || name.rfind("lvl", 0) == 0) fs::copy_file(file.path(), name);
    }
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // --keep-debuginfo: SDL2, which sdl12-compat loads and unloads itself, is gone by
    // the time of the leak check; its frames still need their library's name.
    Game game({"valgrind", "--error-exitcode=99", "--keep-debuginfo=yes", "--leak-check=full",
               "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
               "--suppressions=" MEMCHECK_SUPPRESSIONS, "--log-file=memcheck.log", KRUMMBOLT_PROGRAM});
    ASSERT_TRUE(game.WaitForWindow(120)) << "the game's window did not appear";

    const char* keys[] = {"Up", "Down", "Left", "Right", "space", "x", "Return"};
    std::minstd_rand random(std::random_device{}());
    const double end = game.Age() + MEMCHECK_SECONDS;
    while (game.Age() < end) game.Type(keys[random() % std::size(keys)]);
    const int exitCode = game.CloseWithAltF4(180);  // frames are slow under valgrind
    ShowReport(exitCode != 0);
    EXPECT_EQ(exitCode, 0) << "99: valgrind found errors; -1: the game did not end after left Alt+F4";
}
