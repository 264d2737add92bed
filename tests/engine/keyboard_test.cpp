// SPDX-License-Identifier: Zlib
// Keys typed on the X display's keyboard (through XTEST, as a player's would come) give
// the same key codes and the same close request under either SDL 1.2 library.
#include "test_support.h"

#include <SDL_syswm.h>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A small software window on X that holds the keyboard focus.
class TypedKeys : public testing::Test {
protected:
    void SetUp() override
    {
        UseX11Video();
        ASSERT_TRUE(engine.Init(200, 100, 32, 0, Renderer::Software));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWMInfo(&info), 1);
        ASSERT_TRUE(GiveKeyboard(TopLevelOf(info.info.x11.window)));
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
