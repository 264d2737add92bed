// SPDX-License-Identifier: Zlib
// Programs on a Wayland desktop: sdl12-compat over SDL2's Wayland driver on a
// headless sway (tests/support/wayland_session.h), typed at with a virtual keyboard
// and photographed with grim; the pictures are the ones shown under X
// (screen_compose.h). The real krummbolt program draws in OpenGL; a small engine
// program (engine_window.cpp) draws as it does in software, and switches renderer on
// a key. They always run on sdl12-compat here: the classic SDL 1.2 has no Wayland
// driver.
#include "game_harness.h"
#include "test_support.h"
#include "wayland_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace e2e;
using testing_support::ReadLog;
using testing_support::Rect;
using testing_support::WaylandSession;

namespace {

constexpr double kPrompt = 3.0;
// A new window, or one made again in another renderer, on a loaded machine.
constexpr double kNewWindow = 20.0;
// How long the keyboard that asks for a new window outlives the key.
constexpr double kKeyboardKept = 8.0;
constexpr int kOutputWidth = 1024, kOutputHeight = 768;
constexpr int kWidth = 640, kHeight = 480;
const char* const kEngineWindowCaption = "Veltrix test window";

// The words of env(1) that run a program on the session's desktop under sdl12-compat.
std::vector<std::string> OnWayland(const WaylandSession& session, const std::vector<std::string>& program)
{
    std::vector<std::string> command = {"env", "-u", "DISPLAY", "LD_LIBRARY_PATH=" SDL12_COMPAT_DIR,
                                        "SDL_VIDEODRIVER=wayland"};
    for (const std::string& variable : session.ClientEnvironment()) command.push_back(variable);
    command.insert(command.end(), program.begin(), program.end());
    return command;
}

// The screen of the engine program with its figure at column x.
RgbaImage EngineWindowScreen(int x)
{
    return ComposeScreen("\n" + std::string(x, ' ') + "\\");
}

// The screen of the game on the corridor level with the player at column x.
RgbaImage GameScreen(int x)
{
    return ComposeScreen(BoardText(Fixture::Corridor().Drawn(x, 1), 3, 0));
}

// A program on the desktop: how it is started, its window's caption, its screen with
// the figure at a column, and the wtype keys that end it.
struct Program {
    std::string name;
    std::vector<std::string> command;
    std::string caption;
    std::function<RgbaImage(int)> screenAt;
    std::vector<std::string> quitKeys;
};

// Names the program in the test's output.
void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

class OnWaylandDesktop : public testing::TestWithParam<Program> {
protected:
    void SetUp() override
    {
        const std::string missing = WaylandSession::MissingTools();
        if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
        session_ = std::make_unique<WaylandSession>(kOutputWidth, kOutputHeight);
        ASSERT_TRUE(session_->Started());
        StageFont();
        StageBackground();
        Fixture::Corridor().Write("lvl1.txt");
    }

    // Waits for the program's 640 x 480 window; width 0 when none came.
    Rect WaitForWindow(double seconds) const
    {
        return session_->WaitForWindow(GetParam().caption, kWidth, kHeight, seconds);
    }

    std::unique_ptr<WaylandSession> session_;
};

// Opens in a 640 x 480 window, walks by keys, saves its screen on F12, and goes
// fullscreen and back on Alt+Enter, with the picture each time as under X: in the
// window, and unmagnified in the middle of the output with black round it.
TEST_P(OnWaylandDesktop, PlaysSavesTheScreenAndGoesFullscreenAndBack)
{
    const Program& program = GetParam();
    WaylandSession& session = *session_;
    Game game(OnWayland(session, program.command), program.caption);
    Rect window = WaitForWindow(kNewWindow);
    ASSERT_EQ(window.width, kWidth) << "no 640 x 480 window; its size " << window.width << "x" << window.height;
    auto shootWindow = [&] { return session.Screenshot(window); };
    auto screenAt = [&](int x) { return std::vector<RgbaImage>{program.screenAt(x)}; };
    EXPECT_LT(ScreenMismatch(game, shootWindow, screenAt(1), program.name + "_start"), kSameCell);

    ASSERT_TRUE(session.Type("-k Right"));
    EXPECT_LT(ScreenMismatch(game, shootWindow, screenAt(2), program.name + "_step"), kSameCell);

    session.Type("-k F12");
    RgbaImage saved;
    for (const double deadline = game.Age() + kPrompt; !ReadPng("screenshot-0001.png", saved) && game.Age() < deadline;)
        Game::Pause(0.05);
    ASSERT_EQ(saved.width, kWidth);
    EXPECT_LT(WorstCellDifference(saved, screenAt(2)[0], 0, 29), kSameCell);

    session.Type("-M alt -k Return -m alt");
    const Rect output{0, 0, kOutputWidth, kOutputHeight};
    const Rect middle{(kOutputWidth - kWidth) / 2, (kOutputHeight - kHeight) / 2, kWidth, kHeight};
    EXPECT_LT(ScreenMismatch(game, [&] { return session.Screenshot(middle); }, screenAt(2),
                             program.name + "_fullscreen"),
              kSameCell);
    const RgbaImage whole = session.Screenshot(output);
    ASSERT_EQ(whole.width, kOutputWidth);
    for (const auto& [x, y] : {std::pair{0, 0}, {kOutputWidth - 1, kOutputHeight - 1}, {middle.x - 1, middle.y}}) {
        const std::uint8_t* pixel = whole.At(x, y);
        EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << "not black at " << x << "," << y;
    }

    session.Type("-M alt -k Return -m alt");
    window = WaitForWindow(kPrompt);
    ASSERT_EQ(window.width, kWidth) << "not back in the window";
    EXPECT_LT(ScreenMismatch(game, shootWindow, screenAt(2), program.name + "_window_again"), kSameCell);

    for (const std::string& keys : program.quitKeys) {
        session.Type(keys);
        Game::Pause(0.3);
    }
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OnWaylandDesktop,
    testing::Values(Program{"game_in_opengl", {KRUMMBOLT_PROGRAM}, kGameCaption, GameScreen, {"q", "-k space"}},
                    Program{"engine_in_software", {ENGINE_WINDOW_PROGRAM, "software"}, kEngineWindowCaption,
                            EngineWindowScreen, {"q"}}),
    [](const testing::TestParamInfo<Program>& info) { return info.param.name; });

// Waits up to seconds until the window the program opened last, as its log tells, is
// one of the renderer's ("OPENGL", "SOFTWARE").
bool LastWindowIn(const Game& program, const std::string& renderer, double seconds)
{
    const std::string opened = "Creating " + renderer + " window OK";
    for (const double deadline = program.Age() + seconds; program.Age() < deadline; Game::Pause(0.1)) {
        const std::string log = ReadLog();
        const size_t last = log.rfind(opened);
        if (last != std::string::npos && last >= log.rfind("Creating ")) return true;
    }
    return false;
}

// The engine program switched from OpenGL to software and back: each time its window
// is made again, takes the keys, and shows the same picture, its textures loaded anew.
TEST(EngineOnWayland, SwitchesRendererAndBackWithThePictureKept)
{
    const std::string missing = WaylandSession::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    WaylandSession session(kOutputWidth, kOutputHeight);
    ASSERT_TRUE(session.Started());
    StageFont();
    StageBackground();
    Game program(OnWayland(session, {ENGINE_WINDOW_PROGRAM, "opengl"}), kEngineWindowCaption);

    int column = 1;
    for (const char* renderer : {"OPENGL", "SOFTWARE", "OPENGL"}) {
        // The keyboard that types R stays until the new window has its key map: SDL2
        // before its fix of early 2024 (Debian 12's 2.26) crashes when a window opens
        // while the seat has no keyboard active (wtype's goes with it), as the
        // compositor then sends it key modifiers without a key map.
        if (column > 1) {
            ASSERT_TRUE(session.Type("r -s " + std::to_string(static_cast<int>(kKeyboardKept * 1000))));
        }
        ASSERT_TRUE(LastWindowIn(program, renderer, kNewWindow)) << "no window in " << renderer;
        const Rect window = session.WaitForWindow(kEngineWindowCaption, kWidth, kHeight, kNewWindow);
        ASSERT_EQ(window.width, kWidth) << "no 640 x 480 window in " << renderer;
        auto shootWindow = [&] { return session.Screenshot(window); };
        const std::string name = "switch_" + std::to_string(column) + "_" + renderer;
        EXPECT_LT(ScreenMismatch(program, shootWindow, {EngineWindowScreen(column)}, name, 0, 29, kNewWindow), kSameCell);
        ASSERT_TRUE(session.Type("-k Right"));
        ++column;
        EXPECT_LT(ScreenMismatch(program, shootWindow, {EngineWindowScreen(column)}, name + "_step"), kSameCell);
    }
    session.Type("q");
    EXPECT_EQ(program.WaitForExit(kPrompt), 0);
}

// The same engine program in software under X shows the pictures the Wayland cases
// see. It runs with the suite's first SDL 1.2, the classic one: the program runs in
// one of the suite's two runs only, its Wayland cases being sdl12-compat's anyway.
TEST(EngineUnderX, ShowsInSoftwareThePicturesItShowsOnWayland)
{
    StageFont();
    StageBackground();
    Game program({ENGINE_WINDOW_PROGRAM, "software"}, kEngineWindowCaption);
    ASSERT_TRUE(program.WaitForWindow(kNewWindow));
    EXPECT_LT(ScreenMismatch(program, EngineWindowScreen(1), "x_start"), kSameCell);
    program.Type("Right");
    EXPECT_LT(ScreenMismatch(program, EngineWindowScreen(2), "x_step"), kSameCell);
    program.Type("q");
    EXPECT_EQ(program.WaitForExit(kPrompt), 0);
}

}  // namespace
