// SPDX-License-Identifier: Zlib
// The real krummbolt program on a Wayland desktop: sdl12-compat over SDL2's Wayland
// driver on a headless sway (tests/support/wayland_session.h), typed at with a
// virtual keyboard and photographed with grim; the pictures are the ones the game
// shows under X (screen_compose.h). The game always runs on sdl12-compat here: the
// classic SDL 1.2 has no Wayland driver.
#include "game_harness.h"
#include "test_support.h"
#include "wayland_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace e2e;
using testing_support::Rect;
using testing_support::WaylandSession;

namespace {

constexpr double kPrompt = 3.0;
constexpr int kOutputWidth = 1024, kOutputHeight = 768;
constexpr int kWidth = 640, kHeight = 480;

std::vector<std::string> GameOnWayland(const WaylandSession& session)
{
    std::vector<std::string> command = {"env", "-u", "DISPLAY", "LD_LIBRARY_PATH=" SDL12_COMPAT_DIR,
                                        "SDL_VIDEODRIVER=wayland"};
    for (const std::string& variable : session.ClientEnvironment()) command.push_back(variable);
    command.push_back(KRUMMBOLT_PROGRAM);
    return command;
}

// Opens in a 640 x 480 window, walks by keys, saves its screen on F12, and goes
// fullscreen and back on Alt+Enter, with the picture each time as under X: in the
// window, and unmagnified in the middle of the output with black round it.
TEST(GameOnWayland, PlaysSavesTheScreenAndGoesFullscreenAndBack)
{
    const std::string missing = WaylandSession::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    WaylandSession session(kOutputWidth, kOutputHeight);
    ASSERT_TRUE(session.Started());
    StageFont();
    StageBackground();
    const Fixture level = Fixture::Corridor();
    level.Write("lvl1.txt");

    Game game(GameOnWayland(session));
    Rect window = session.WaitForWindow(kGameCaption, kWidth, kHeight, 20);
    ASSERT_EQ(window.width, kWidth) << "no 640 x 480 window; its size " << window.width << "x" << window.height;
    auto shootWindow = [&] { return session.Screenshot(window); };
    auto screenAt = [&](int x) { return std::vector<RgbaImage>{ComposeScreen(BoardText(level.Drawn(x, 1), 3, 0))}; };
    EXPECT_LT(ScreenMismatch(game, shootWindow, screenAt(1), "wayland_start"), kSameCell);

    ASSERT_TRUE(session.Type("-k Right"));
    EXPECT_LT(ScreenMismatch(game, shootWindow, screenAt(2), "wayland_step"), kSameCell);

    session.Type("-k F12");
    RgbaImage saved;
    for (const double deadline = game.Age() + kPrompt; !ReadPng("screenshot-0001.png", saved) && game.Age() < deadline;)
        Game::Pause(0.05);
    ASSERT_EQ(saved.width, kWidth);
    EXPECT_LT(WorstCellDifference(saved, screenAt(2)[0], 0, 29), kSameCell);

    session.Type("-M alt -k Return -m alt");
    const Rect output{0, 0, kOutputWidth, kOutputHeight};
    const Rect middle{(kOutputWidth - kWidth) / 2, (kOutputHeight - kHeight) / 2, kWidth, kHeight};
    EXPECT_LT(ScreenMismatch(game, [&] { return session.Screenshot(middle); }, screenAt(2), "wayland_fullscreen"),
              kSameCell);
    const RgbaImage whole = session.Screenshot(output);
    ASSERT_EQ(whole.width, kOutputWidth);
    for (const auto& [x, y] : {std::pair{0, 0}, {kOutputWidth - 1, kOutputHeight - 1}, {middle.x - 1, middle.y}}) {
        const std::uint8_t* pixel = whole.At(x, y);
        EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << "not black at " << x << "," << y;
    }

    session.Type("-M alt -k Return -m alt");
    window = session.WaitForWindow(kGameCaption, kWidth, kHeight, kPrompt);
    ASSERT_EQ(window.width, kWidth) << "not back in the window";
    EXPECT_LT(ScreenMismatch(game, shootWindow, screenAt(2), "wayland_window_again"), kSameCell);

    session.Type("q");
    Game::Pause(0.3);
    session.Type("-k space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

}  // namespace
