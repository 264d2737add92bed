// SPDX-License-Identifier: Zlib
// The frame loop: key codes, one event per frame, the quit paths, the frame-rate
// limit and the timing globals across a restart of SDL's tick count.
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace testing_support;

namespace {

// A 64 x 64 software window on the dummy driver.
class Frame : public testing::Test {
protected:
    void SetUp() override
    {
        UseDummyVideo();
        ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Software));
    }
    Engine engine;
};

}  // namespace

TEST_F(Frame, KeyCodes)
{
    struct Case {
        SDLKey sym;
        Uint16 unicode;
        int code;
    };
    const Case cases[] = {
        {SDLK_UP, 0, 1},        {SDLK_DOWN, 0, 2},      {SDLK_LEFT, 0, 3},
        {SDLK_RIGHT, 0, 4},     {SDLK_RETURN, 13, 5},   {SDLK_BACKSPACE, 8, 6},
        {SDLK_o, 'o', 111},     {SDLK_o, 'O', 79},      {SDLK_ESCAPE, 27, 27},
        {SDLK_SPACE, ' ', 32},  {SDLK_LSHIFT, 0, 0},    {SDLK_a, 3, 3},
        {SDLK_q, 'q', 113},     {SDLK_q, 'Q', 81},
    };
    for (const Case& c : cases) {
        PushKey(c.sym, c.unicode);
        ASSERT_TRUE(engine.Update());
        EXPECT_EQ(engine.KeyPressed(), c.code) << "key " << c.sym << " typing " << c.unicode;
        EXPECT_EQ(engine.KeyPressed(), c.code) << "asking twice gives the same code";
    }
}

TEST_F(Frame, OneEventPerFrameInQueueOrder)
{
    EXPECT_EQ(engine.KeyPressed(), 0) << "before the first update";
    PushKey(SDLK_a, 'a', true);  // press and release
    PushKey(SDLK_b, 'b');
    std::vector<int> codes;
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(engine.Update());
        codes.push_back(engine.KeyPressed());
    }
    EXPECT_EQ(codes, (std::vector<int>{'a', 0, 'b', 0}));
}

// Mouse motion queued in front of a key costs it at most one frame, and never the
// key itself: five rounds of 40 motion events (real ones: SDL moves its mouse for
// each warp) and a key, one frame each, would overflow SDL's queue of 128 events if
// every motion event took a frame of its own.
TEST_F(Frame, KeysAreNeitherLostNorHeldBackByMouseMotion)
{
    std::string typed;
    auto frame = [&] {
        ASSERT_TRUE(engine.Update());
        if (engine.KeyPressed() != 0) typed += static_cast<char>(engine.KeyPressed());
    };
    const std::string keys = "abcde";
    for (char key : keys) {
        for (int i = 0; i < 40; ++i) SDL_WarpMouse(static_cast<Uint16>(1 + i), static_cast<Uint16>(key - 'a' + 1));
        PushKey(static_cast<SDLKey>(key), static_cast<Uint16>(key));
        frame();
    }
    for (int i = 0; i < 10 && typed.size() < keys.size(); ++i) frame();
    EXPECT_EQ(typed, keys);
    EXPECT_EQ(engine.mouse.x, 40);
    EXPECT_EQ(engine.mouse.y, 5);
}

// A frame that stalls while the mouse moves loses no key either: ten keys behind 50
// motion events each, 510 events in all with no frame between, more than SDL's queue
// holds. The motion then comes as one event, at the latest position.
TEST_F(Frame, MotionDuringAStalledFrameLosesNoKey)
{
    const std::string keys = "abcdefghij";
    for (char key : keys) {
        for (int i = 0; i < 50; ++i) SDL_WarpMouse(static_cast<Uint16>(1 + i), static_cast<Uint16>(key - 'a' + 1));
        PushKey(static_cast<SDLKey>(key), static_cast<Uint16>(key));
    }
    std::string typed;
    std::vector<PointI> motion;
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(engine.Update());
        if (engine.KeyPressed() != 0) typed += static_cast<char>(engine.KeyPressed());
        if (engine.event.type == SDL_MOUSEMOTION) motion.emplace_back(engine.event.motion.x, engine.event.motion.y);
    }
    EXPECT_EQ(typed, keys);
    ASSERT_EQ(motion.size(), 1u);
    EXPECT_EQ(motion[0].x, 50);
    EXPECT_EQ(motion[0].y, 10);
    EXPECT_EQ(engine.mouse.x, 50);
    EXPECT_EQ(engine.mouse.y, 10);
}

// Motion behind a key is merged too, wherever it stands in the queue: a mouse, or a
// gamepad's two axes, that move 60 times a frame, before and after each of 29 key
// presses and releases, one every other frame, never fill SDL's queue (128 events in
// the classic library), so no key is lost.
void MoveTheMouse()
{
    for (int i = 0; i < 60; ++i) SDL_WarpMouse(static_cast<Uint16>(1 + i % 2), 1);
}

void MoveTheStick()
{
    for (int i = 0; i < 60; ++i) {
        SDL_Event axis = {};
        axis.type = SDL_JOYAXISMOTION;
        axis.jaxis.axis = static_cast<Uint8>(i % 2);
        axis.jaxis.value = static_cast<Sint16>(i * 100);
        SDL_PushEvent(&axis);
    }
}

class BusyInput : public Frame, public testing::WithParamInterface<void (*)()> {};

INSTANTIATE_TEST_SUITE_P(MouseAndStick, BusyInput, testing::Values(&MoveTheMouse, &MoveTheStick),
                         [](const testing::TestParamInfo<void (*)()>& info) {
                             return std::string(info.param == &MoveTheMouse ? "Mouse" : "Stick");
                         });

TEST_P(BusyInput, CostsNoKey)
{
    auto move = GetParam();
    const std::string keys = "abcdefghijklmnopqrstuvwxyz012";
    std::string typed;
    size_t pressed = 0;
    for (int frame = 0; frame < 500 && typed.size() < keys.size(); ++frame) {
        move();
        if (frame % 2 == 0 && pressed < keys.size()) {
            SDLKey key = static_cast<SDLKey>(keys[pressed]);
            PushKey(key, static_cast<Uint16>(keys[pressed]));
            move();
            SDL_Event release = {};
            release.type = SDL_KEYUP;
            release.key.keysym.sym = key;
            SDL_PushEvent(&release);
            ++pressed;
        }
        ASSERT_TRUE(engine.Update());
        if (engine.KeyPressed() != 0) typed += static_cast<char>(engine.KeyPressed());
    }
    EXPECT_EQ(typed, keys);
}

TEST_F(Frame, WindowCloseEndsEveryFollowingFrame)
{
    PushQuit();
    EXPECT_FALSE(engine.Update());
    EXPECT_FALSE(engine.Update());
    EXPECT_TRUE(engine.quit);
}

TEST_F(Frame, LeftAltWithF4Closes_RightAltDoesNot)
{
    // The dummy driver never changes the key state, so the held keys can be set in
    // SDL's own key-state array, as its keyboard handling would.
    Uint8* held = SDL_GetKeyState(nullptr);
    held[SDLK_RALT] = held[SDLK_F4] = 1;
    EXPECT_TRUE(engine.Update());
    held[SDLK_RALT] = 0;
    held[SDLK_LALT] = 1;
    EXPECT_FALSE(engine.Update());
    held[SDLK_LALT] = held[SDLK_F4] = 0;
    EXPECT_FALSE(engine.Update()) << "the close request stays";
}

TEST_F(Frame, FpsLimitSpacesFrames)
{
    engine.SetFPSLimit(25);
    engine.SetFPSLimit(-5);
    EXPECT_EQ(engine.fpsLimit, 25) << "a negative limit is ignored";

    engine.Update();
    Uint32 start = SDL_GetTicks();
    const int frames = 10;
    for (int i = 0; i < frames; ++i) engine.Update();
    Uint32 elapsed = SDL_GetTicks() - start;
    EXPECT_GE(elapsed, frames * 40u - 5) << "frames at least one period apart on average";
    EXPECT_LT(elapsed, frames * 40u * 3) << "and not much more";
    EXPECT_NEAR(delta, 0.040, 0.030);

    engine.SetFPSLimit(0);
    EXPECT_EQ(engine.fpsLimit, 0);
}

TEST_F(Frame, SoftwareFramesWithoutLimitTakeAtLeast16ms)
{
    engine.Update();
    Uint32 start = SDL_GetTicks();
    for (int i = 0; i < 5; ++i) engine.Update();
    EXPECT_GE(SDL_GetTicks() - start, 5 * 16u - 2);
}

TEST_F(Frame, FrameAfterTicksRestartNeitherSleepsLongNorJumps)
{
    // A tick count below the last frame's end, as after a restart of SDL's timer
    // (this SDL keeps counting across SDL_Quit, so the restart is simulated).
    engine.SetFPSLimit(25);
    engine.Update();
    delta_t = SDL_GetTicks() + 100000;
    FPS_t = delta_t;

    Uint32 before = SDL_GetTicks();
    engine.Update();
    EXPECT_LE(SDL_GetTicks() - before, 40u + 20u) << "at most one period of sleep";
    EXPECT_LT(delta, 0.1f);
    EXPECT_LE(delta_t, SDL_GetTicks());
    engine.Update();
    // About one period (40 ms), with room for a busy machine; the fault this catches
    // is a jump of the 100 s the count fell back.
    EXPECT_GE(delta, 0.030f);
    EXPECT_LT(delta, 1.0f);
    EXPECT_EQ(FPS_f, 2) << "a new measuring period began";
}

TEST_F(Frame, TimingRunsOnAcrossAnSdlRestart)
{
    // A second Init shuts SDL down and starts it again, as a renderer change does. One
    // SDL 1.2 keeps its tick count running there, the other starts it from 0 again: the
    // frame time and the frame-rate period must not tell them apart.
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
    engine.SetFPSLimit(25);
    const Clock::time_point start = Clock::now();
    while (FPS == 0 && seconds(start) < 3) engine.Update();
    ASSERT_GT(FPS, 0) << "a first measuring period closed";
    const Clock::time_point periodBegan = Clock::now();
    for (int i = 0; i < 10; ++i) engine.Update();
    const Clock::time_point lastFrame = Clock::now();

    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Software));
    SDL_Delay(200);
    engine.Update();
    EXPECT_NEAR(delta, seconds(lastFrame), 0.03) << "the frame time spans the restart";
    EXPECT_LE(delta_t, SDL_GetTicks());
    EXPECT_NEAR((SDL_GetTicks() - FPS_t) / 1000.0, seconds(periodBegan), 0.03)
        << "the measuring period goes on from where it began";
}

TEST_F(Frame, FpsIsMeasuredOverWholeSeconds)
{
    engine.SetFPSLimit(50);
    Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 1300) engine.Update();
    EXPECT_GT(FPS, 20.0f);
    EXPECT_LT(FPS, 55.0f);
}
