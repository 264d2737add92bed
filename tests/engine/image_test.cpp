// SPDX-License-Identifier: Zlib
// Image loading: plain PNG files in each renderer, missing and corrupt files, loads
// before a window exists or without an engine, and archive members kept apart from files.
#include "picture_files.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testing_support;
using namespace pictures;

namespace {

// A texture and the registry entry it holds, released at the end of the test.
struct Loaded {
    Texture* texture;
    explicit Loaded(Texture* t) : texture(t) {}
    ~Loaded() { delete texture; }
    Texture* operator->() const { return texture; }
};

class ImageInEachRenderer : public EachRenderer {};
VELTRIX_IN_BOTH_RENDERERS(ImageInEachRenderer);

}  // namespace

TEST_P(ImageInEachRenderer, ValidPngLoadsWithItsOwnSize)
{
    WriteSolidPng("odd.png", 9, 5, kGreen);
    Engine engine;
    OpenWindow(engine, GetParam());
    Loaded t(LoadIMG("odd.png", ""));

    EXPECT_TRUE(t->IsOk());
    EXPECT_EQ(t->width, 9);
    EXPECT_EQ(t->height, 5);
    EXPECT_EQ(t->file, "odd.png");
    EXPECT_EQ(t->archive, "");
    if (Software()) {
        ASSERT_NE(t->surface, nullptr);
        EXPECT_EQ(t->surface->format->BitsPerPixel, 32);
        EXPECT_NE(t->surface->format->Amask, 0u) << "converted with per-pixel alpha";
        EXPECT_EQ(t->gl_texture, 0u);
    } else {
        EXPECT_EQ(t->surface, nullptr);
        EXPECT_NE(t->gl_texture, 0u);
    }
    EXPECT_TRUE(Contains(ReadLog(), "Opening texture: odd.png OK\n"));
}

TEST_P(ImageInEachRenderer, MissingOrCorruptFileGivesAnEmptyTextureAndAnErrorLine)
{
    WriteCorruptPng("corrupt.png");
    // Only regular files are opened: a named pipe would wait for a writer for ever.
    ASSERT_EQ(mkfifo("pipe.png", 0644), 0);
    Engine engine;
    OpenWindow(engine, GetParam());
    for (const char* name : {"missing.png", "corrupt.png", "pipe.png", "/dev/zero"}) {
        SCOPED_TRACE(name);
        size_t before = Texture::reload_wsk.size();
        Loaded t(LoadIMG(name, ""));
        EXPECT_FALSE(t->IsOk());
        EXPECT_EQ(t->width, 0);
        EXPECT_EQ(t->height, 0);
        EXPECT_EQ(Texture::reload_wsk.size(), before + 1);
        EXPECT_EQ(Texture::reload_wsk.back(), t.texture);
        EXPECT_TRUE(Contains(ReadLog(), std::string("Error opening texture: ") + name + "!\n"));
    }
}

// A picture is measured before it is decoded: above 8192 pixels a side it fails at
// once with the loader's usual line (a few kilobytes of a larger one can hold
// gigabytes of pixels), from a file or from an archive.
TEST_P(ImageInEachRenderer, PicturesOverTheLargestSideFailBeforeDecoding)
{
    WriteSolidPng("widest.png", 8192, 1, kGreen);
    WriteSolidPng("wide.png", 8193, 1, kGreen);
    WriteSolidPng("tall.png", 1, 16384, kGreen);
    ASSERT_TRUE(SaveToRF("tall.png", "pack.rf", true));
    Engine engine;
    OpenWindow(engine, GetParam());
    // SDL 1.2 makes no surface 16384 pixels wide or more.
    SDL_Surface* bitmap = SDL_CreateRGBSurface(SDL_SWSURFACE, 8200, 1, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(SDL_SaveBMP(bitmap, "wide.bmp"), 0);
    SDL_FreeSurface(bitmap);
    struct Case {
        const char* file;
        const char* archive;
        bool loads;
    } cases[] = {
        {"widest.png", "", true}, {"wide.png", "", false}, {"tall.png", "", false},
        {"wide.bmp", "", false},  {"tall.png", "pack.rf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.archive);
        Loaded t(LoadIMG(c.file, c.archive));
        EXPECT_EQ(t->IsOk(), c.loads);
        EXPECT_EQ(t->width, c.loads ? 8192 : 0);
        if (!*c.archive) {
            const char* line = c.loads ? "Opening texture: %s OK\n" : "Error opening texture: %s!\n";
            char expected[64];
            std::snprintf(expected, sizeof expected, line, c.file);
            EXPECT_TRUE(Contains(ReadLog(), expected));
        }
    }
}

TEST_P(ImageInEachRenderer, SameFileTwiceGivesTwoIndependentTextures)
{
    WriteSolidPng("even.png", 4, 2, kRed);
    Engine engine;
    OpenWindow(engine, GetParam());
    Loaded a(LoadIMG("even.png", ""));
    Loaded b(LoadIMG("even.png", ""));
    ASSERT_TRUE(a->IsOk());
    ASSERT_TRUE(b->IsOk());
    if (Software())
        EXPECT_NE(a->surface, b->surface);
    else
        EXPECT_NE(a->gl_texture, b->gl_texture);
}

// A member of an archive that does not exist is never read as the plain file of
// the same name.
TEST_P(ImageInEachRenderer, ArchiveMemberIsNeverReadAsAPlainFile)
{
    WriteSolidPng("member.png", 4, 4, kRed);
    Engine engine;
    OpenWindow(engine, GetParam());
    Loaded t(LoadIMG("member.png", "data.rf"));
    EXPECT_FALSE(t->IsOk());
    EXPECT_EQ(t->archive, "data.rf");
    EXPECT_TRUE(Contains(ReadLog(), "Nie ma takiego RF pliku!\nError! SIZE: 0\nDATA: (null)\n"));
}

TEST(ImageLoading, WithoutAnEngineNothingIsLoadedOrPrinted)
{
    WriteSolidPng("a.png", 2, 2, kRed);
    Engine engine;
    Engine* live = engineP;
    engineP = nullptr;  // as before the application's engine exists
    Loaded t(LoadIMG("a.png", "pack.rf"));
    engineP = live;

    EXPECT_FALSE(t->IsOk());
    EXPECT_EQ(t->file, "a.png");
    EXPECT_EQ(t->archive, "pack.rf");
    EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\n");
}

// A software load needs a video mode to convert for; before the first Init it fails
// without crashing, and Init then loads the texture through the reload.
TEST(ImageLoading, LoadBeforeInitFailsAndInitLoadsItLater)
{
    WriteSolidPng("early.png", 3, 3, kBlue);
    UseDummyVideo();
    Engine engine;
    Loaded t(LoadIMG("early.png", ""));
    EXPECT_FALSE(t->IsOk());
    EXPECT_TRUE(Contains(ReadLog(), "Error opening texture: early.png!\n"));

    ASSERT_TRUE(engine.Init(64, 64, 32, 0, Renderer::Software));
    EXPECT_TRUE(t->IsOk());
    EXPECT_EQ(t->width, 3);
    EXPECT_TRUE(Contains(ReadLog(), "Reloading 1 textures!\nOpening texture: early.png OK\n"));
}

// After Quit the renderer is still OpenGL but no context exists: SOIL must not be
// asked to make a texture then.
TEST(ImageLoading, OpenGLLoadWithoutAWindowFailsSafely)
{
    WriteSolidPng("late.png", 2, 2, kRed);
    Engine engine;
    OpenWindow(engine, Renderer::OpenGL);
    engine.Quit();
    Loaded t(LoadIMG("late.png", ""));
    EXPECT_FALSE(t->IsOk());
    EXPECT_TRUE(Contains(ReadLog(), "Error opening texture: late.png!\n"));
}
