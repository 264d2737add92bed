// The engine object: construction, reset, the log, Init and Quit in each renderer,
// caption, renderer switches and the OpenGL video mode.
#include "test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(EngineLog, ConstructionWritesVersionLineAndDestructionTheShutdown)
{
    {
        Engine engine;
        EXPECT_EQ(engineP, &engine);
        EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\n");
    }
    EXPECT_EQ(engineP, nullptr);
    EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\nEngine shutdown!\n\n");
}
