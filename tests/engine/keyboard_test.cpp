// SPDX-License-Identifier: Zlib
// Keys typed on the X display's keyboard (through XTEST, as a player's would come) give
// the same key codes, the same close request and the same mute key under either SDL 1.2
// library, and every one of them arrives while the mouse moves as fast as a mouse can.
#include "disk_audio.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

using namespace testing_support;

namespace {

// A small software window on X that holds the keyboard focus.
class TypedKeys : public testing::Test {
protected:
    void SetUp() override
    {
        UseX11Video();
        ASSERT_TRUE(engine.Init(200, 100, 32, 0, Renderer::Software));
        ASSERT_NE(EngineXWindow(), 0u);
        ASSERT_TRUE(GiveKeyboard(TopLevelOf(EngineXWindow())));
    }

    // Caps Lock belongs to the display, which the tests after this one share.
    void TearDown() override
    {
        if (CapsLockOn()) Xdotool("key Caps_Lock");
    }

    // Runs an xdotool command line and returns the codes of the key presses the frames
    // then take, one a frame, until a few frames in a row bring none.
    std::vector<int> Type(const std::string& xdotool)
    {
        EXPECT_TRUE(Xdotool(xdotool)) << xdotool;
        std::vector<int> codes;
        for (int quiet = 0; quiet < 25; ++quiet) {
            engine.Update();
            if (engine.event.type == SDL_KEYDOWN) codes.push_back(engine.KeyPressed()), quiet = 0;
        }
        return codes;
    }

    Engine engine;
};

}  // namespace

TEST_F(TypedKeys, CodesOfTypedKeys)
{
    struct Case {
        const char* keys;
        std::vector<int> codes;  // a modifier's own press gives 0
    };
    const Case cases[] = {
        {"o shift+o Escape space Return BackSpace", {111, 0, 79, 27, 32, 5, 6}},
        {"Up Down Left Right F1 Shift_L", {1, 2, 3, 4, 0, 0}},
        {"Tab shift+Tab Delete", {9, 0, 9, 127}},
        {"ctrl+c ctrl+bracketleft ctrl+Delete alt+a", {0, 3, 0, 27, 0, 127, 0, 97}},
    };
    for (const Case& c : cases) EXPECT_EQ(Type(std::string("key --delay 60 ") + c.keys), c.codes) << c.keys;
}

// (Which Alt counts is tested on SDL's key state: Xvfb's keyboard has no right Alt
// that XTEST could press apart from the left one.)
TEST_F(TypedKeys, HeldKeyIsOnePressAndLeftAltWithF4Closes)
{
    EXPECT_EQ(Type("keydown x sleep 1 keyup x"), std::vector<int>{'x'}) << "no key repeat";
    EXPECT_FALSE(engine.quit);
    // The close request comes from the keys held when a frame ends.
    Type("keydown Alt_L keydown F4");
    Type("keyup F4 keyup Alt_L");
    EXPECT_TRUE(engine.quit) << "left Alt with F4";
}

TEST_F(TypedKeys, MuteKeyIsTheSameKeyWithCapsLockOn)
{
    UseDiskAudio();
    ASSERT_TRUE(OpenAudio('m'));
    struct Step {
        const char* keys;
        std::vector<int> codes;  // but for the 0 of Caps Lock's and Shift's own presses
        bool muted;
    };
    const Step steps[] = {
        {"m", {}, true},
        {"Caps_Lock m", {}, false},  // the key types "M" now
        {"Caps_Lock shift+m", {'M'}, false},  // Shift's "M" is the program's
    };
    for (const Step& step : steps) {
        std::vector<int> codes = Type(std::string("key --delay 60 ") + step.keys);
        codes.erase(std::remove(codes.begin(), codes.end(), 0), codes.end());
        EXPECT_EQ(codes, step.codes) << step.keys;
        EXPECT_EQ(AudioMuted(), step.muted) << step.keys;
    }
}

// 58 presses 70 ms apart while the mouse moves steadily about 1,000 times a second, and
// 29 presses 200 ms apart while it comes in bursts of 400 motion events at once: every
// press arrives, in order, and then the frame's mouse position and a motion event say
// where the pointer stopped.
TEST_F(TypedKeys, ABusyMouseCostsNoKey)
{
    struct Case {
        const char* name;
        int presses;
        int delayMillis;
        int movesPerBurst;
        std::chrono::microseconds every;
    };
    const Case cases[] = {
        {"steady", 58, 70, 1, std::chrono::microseconds(1000)},
        {"bursts", 29, 200, 400, std::chrono::microseconds(100000)},
    };
    const std::string characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    engine.SetFPSLimit(25);
    for (const Case& c : cases) {
        std::string keys, expected;
        for (int i = 0; i < c.presses; ++i) {
            expected += characters[i % characters.size()];
            keys += std::string(" ") + expected.back();
        }
        MovingPointer pointer(EngineXWindow(), c.movesPerBurst, c.every);
        const auto start = std::chrono::steady_clock::now();
        auto typing = std::async(std::launch::async, Xdotool, "key --delay " + std::to_string(c.delayMillis) + keys);
        std::string typed;
        PointI lastMotion(-1, -1);
        auto frame = [&] {
            engine.Update();
            if (engine.KeyPressed() != 0) typed += static_cast<char>(engine.KeyPressed());
            if (engine.event.type == SDL_MOUSEMOTION) lastMotion = PointI(engine.event.motion.x, engine.event.motion.y);
            return engine.KeyPressed() != 0;
        };
        for (int quiet = 0; quiet < 25; ++quiet)
            if (frame() || typing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) quiet = 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pointer.Stop();
        EXPECT_TRUE(typing.get()) << c.name;
        EXPECT_EQ(typed, expected) << c.name;
        const double movesPerSecond = c.movesPerBurst * 1e6 / c.every.count();
        EXPECT_GT(pointer.Moves(), movesPerSecond * seconds / 2) << c.name << ": the mouse moved as fast as meant";

        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(lastMotion.x, pointer.LastPosition().x) << c.name << ": the last motion comes as an event";
        EXPECT_EQ(lastMotion.y, pointer.LastPosition().y) << c.name;
        EXPECT_EQ(engine.mouse.x, pointer.LastPosition().x) << c.name;
        EXPECT_EQ(engine.mouse.y, pointer.LastPosition().y) << c.name;
    }
}
