// SPDX-License-Identifier: Zlib
// Textures and their registry: construction and destruction, IsOk, Texture::Reload
// by hand and through renderer changes, and the OpenGL names and bindings of
// textures that are destroyed, replaced or reloaded.
#include "picture_files.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <memory>

using namespace testing_support;
using namespace pictures;

namespace {

// The colour a texture shows when drawn alone at (100, 100) in the current frame.
Rgb DrawnColour(Texture* texture)
{
    Blit(texture, 100, 100, 0, 1, 1);
    return ScreenPixel(100, 100);
}

// The colour of image pixel (x, y) of a software texture's surface.
Rgb SurfaceColour(Texture* texture, int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(GetPixelSoftware(texture->surface, x, y), texture->surface->format, &r, &g, &b);
    return {r, g, b};
}

// How many texture names the current OpenGL context knows among the first thousand.
int LiveGlNames()
{
    int live = 0;
    for (GLuint name = 1; name <= 1000; ++name) live += glIsTexture(name) == GL_TRUE;
    return live;
}

}  // namespace

TEST(TextureRegistry, ConstructorAppendsAnEmptyTexture)
{
    Texture first;
    size_t before = Texture::reload_wsk.size();
    Texture t;
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.surface, nullptr);
    EXPECT_EQ(t.gl_texture, 0u);
    EXPECT_EQ(t.file, "");
    EXPECT_EQ(t.archive, "");
    EXPECT_FALSE(t.IsOk());
    ASSERT_EQ(Texture::reload_wsk.size(), before + 1);
    EXPECT_EQ(Texture::reload_wsk.back(), &t);
}

TEST(TextureRegistry, DestructionErasesOnlyItsOwnEntryAndKeepsTheOrder)
{
    auto a = std::make_unique<Texture>();
    auto b = std::make_unique<Texture>();
    auto c = std::make_unique<Texture>();
    auto d = std::make_unique<Texture>();
    b.reset();
    EXPECT_EQ(Texture::reload_wsk, (std::vector<Texture*>{a.get(), c.get(), d.get()}));
    a.reset();
    d.reset();
    EXPECT_EQ(Texture::reload_wsk, (std::vector<Texture*>{c.get()}));
}

TEST(TextureRegistry, IsOkNeedsAnImageAndANonZeroSize)
{
    struct Case {
        bool surface;
        unsigned int gl;
        int w, h;
        bool ok;
    };
    const Case cases[] = {{false, 0, 4, 4, false}, {true, 0, 4, 4, true},  {false, 7, 4, 4, true},
                          {true, 0, 0, 4, false},  {false, 7, 4, 0, false}, {true, 7, 0, 0, false}};
    for (const Case& c : cases) {
        Texture t;
        if (c.surface) t.surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0);
        t.gl_texture = c.gl;
        t.width = c.w;
        t.height = c.h;
        EXPECT_EQ(t.IsOk(), c.ok) << "surface " << c.surface << ", gl " << c.gl << ", " << c.w << " x " << c.h;
        t.gl_texture = 0;  // a made-up name, never the GL's
    }
}

TEST(TextureReload, PrintsTheCountOrNothingWithoutAnEngine)
{
    Engine engine;
    Engine* live = engineP;
    engineP = nullptr;
    Texture::Reload();
    engineP = live;
    EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\n");

    Texture::Reload();
    EXPECT_EQ(ReadLog(), "Veltrix v1.0a\n\nReloading 0 textures!\n");
}

TEST(TextureReload, KeepsEveryTextureInPlaceAndLoadsItsFileAgain)
{
    WriteSolidPng("red.png", 3, 5, kRed);
    WriteSolidPng("green.png", 4, 2, kGreen);
    WriteSolidPng("gone.png", 2, 2, kBlue);
    UseDummyVideo();
    Engine engine;
    OpenWindow(engine, Renderer::Software);
    Texture* red = LoadIMG("red.png", "");
    Texture* doomed = LoadIMG("green.png", "");
    Texture* green = LoadIMG("green.png", "");
    Texture* gone = LoadIMG("gone.png", "");
    Texture* bare = new Texture;
    delete doomed;
    std::remove("gone.png");
    const std::vector<Texture*> before = Texture::reload_wsk;

    Texture::Reload();

    EXPECT_EQ(Texture::reload_wsk, before);
    EXPECT_TRUE(red->IsOk());
    EXPECT_EQ(red->width, 3);
    EXPECT_EQ(red->height, 5);
    EXPECT_EQ(SurfaceColour(red, 2, 4), kRed);
    EXPECT_EQ(SurfaceColour(green, 0, 0), kGreen);
    EXPECT_FALSE(gone->IsOk());
    EXPECT_EQ(gone->width, 0);
    EXPECT_FALSE(bare->IsOk());
    std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "Reloading 4 textures!\n"
                              "Opening texture: red.png OK\n"
                              "Opening texture: green.png OK\n"
                              "Error opening texture: gone.png!\n"
                              "Error opening texture: !\n"))
        << log;
    for (Texture* t : before) delete t;
    EXPECT_TRUE(Texture::reload_wsk.empty());
}

// The application's pointers stay valid across renderer changes, each texture with
// its own image in the form the new renderer draws.
TEST(TextureReload, RendererChangesKeepPointersOrderAndImages)
{
    WriteSolidPng("red.png", 3, 5, kRed);
    WriteSolidPng("green.png", 4, 2, kGreen);
    UseX11Video();
    Engine engine;
    OpenWindow(engine, Renderer::Software);
    Texture* red = LoadIMG("red.png", "");
    Texture* green = LoadIMG("green.png", "");
    const std::vector<Texture*> order = Texture::reload_wsk;

    ASSERT_TRUE(engine.ChangeRenderer(Renderer::OpenGL));
    KeepLibrariesLoaded();
    EXPECT_EQ(Texture::reload_wsk, order);
    for (Texture* t : {red, green}) {
        EXPECT_EQ(t->surface, nullptr) << t->file;
        EXPECT_NE(t->gl_texture, 0u) << t->file;
    }
    EXPECT_EQ(green->width, 4);
    EXPECT_EQ(green->height, 2);
    EXPECT_EQ(DrawnColour(red), kRed);
    EXPECT_EQ(DrawnColour(green), kGreen);
    EXPECT_TRUE(Contains(ReadLog(), "Reloading 2 textures!\n"));
    engine.Update();

    ASSERT_TRUE(engine.ChangeRenderer(Renderer::Software));
    EXPECT_EQ(Texture::reload_wsk, order);
    for (Texture* t : {red, green}) {
        ASSERT_NE(t->surface, nullptr) << t->file;
        EXPECT_EQ(t->gl_texture, 0u) << t->file;
    }
    EXPECT_EQ(SurfaceColour(red, 0, 0), kRed);
    EXPECT_EQ(SurfaceColour(green, 3, 1), kGreen);
    EXPECT_EQ(DrawnColour(green), kGreen);
    delete red;
    delete green;
}

TEST(TextureGlNames, DestroyingOrReloadingATextureFreesItsName)
{
    WriteSolidPng("red.png", 2, 2, kRed);
    UseX11Video();
    Engine engine;
    OpenWindow(engine, Renderer::OpenGL);
    Texture* a = LoadIMG("red.png", "");
    Texture* b = LoadIMG("red.png", "");
    Texture* c = LoadIMG("red.png", "");
    EXPECT_EQ(LiveGlNames(), 3);
    for (int i = 0; i < 5; ++i) Texture::Reload();
    EXPECT_EQ(LiveGlNames(), 3) << "reloading in the same context must not leak names";
    GLuint name = b->gl_texture;
    delete b;
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_EQ(LiveGlNames(), 2);
    delete a;
    delete c;
    EXPECT_EQ(LiveGlNames(), 0);
}

// A new window brings a new context that hands out the same numbers again. The old
// names of the textures must not be deleted there: they may already name another
// texture's new image.
TEST(TextureGlNames, NamesOfAnEarlierContextAreNeverDeletedInANewOne)
{
    WriteSolidPng("green.png", 2, 2, kGreen);
    WriteSolidPng("blue.png", 2, 2, kBlue);
    UseX11Video();
    Engine engine;
    OpenWindow(engine, Renderer::OpenGL);
    KeepLibrariesLoaded();  // the test opens a second window
    Texture* green = new Texture;  // first in the registry, no image yet
    green->file = "green.png";
    Texture* blue = LoadIMG("blue.png", "");
    GLuint staleBlueName = blue->gl_texture;

    OpenWindow(engine, Renderer::OpenGL);  // a second Init: new window, new context
    ASSERT_EQ(green->gl_texture, staleBlueName) << "the new context reuses the number";
    EXPECT_EQ(DrawnColour(green), kGreen);
    EXPECT_EQ(DrawnColour(blue), kBlue);
    delete green;
    delete blue;
}

// Blit skips the bind for the texture it bound last; that must never make a texture
// draw with another texture's image.
TEST(TextureGlNames, EveryTextureIsDrawnWithItsOwnImage)
{
    WriteSolidPng("red.png", 2, 2, kRed);
    WriteSolidPng("green.png", 2, 2, kGreen);
    WriteSolidPng("blue.png", 2, 2, kBlue);
    UseX11Video();
    Engine engine;
    OpenWindow(engine, Renderer::OpenGL);
    KeepLibrariesLoaded();  // the test opens a second window

    // A texture destroyed after drawing, and another made in its place.
    Texture* red = LoadIMG("red.png", "");
    EXPECT_EQ(DrawnColour(red), kRed);
    delete red;
    Texture* green = LoadIMG("green.png", "");  // usually at the address red had
    Texture* blue = LoadIMG("blue.png", "");
    EXPECT_EQ(DrawnColour(green), kGreen);

    // Loading binds the new texture behind Blit's back.
    Texture* other = LoadIMG("red.png", "");
    EXPECT_EQ(DrawnColour(green), kGreen);

    // After a new window every texture has a new name, bound by nobody yet.
    OpenWindow(engine, Renderer::OpenGL);
    EXPECT_EQ(last_used_texture, nullptr);
    EXPECT_EQ(DrawnColour(green), kGreen);
    EXPECT_EQ(DrawnColour(blue), kBlue);
    delete green;
    delete blue;
    delete other;
}
