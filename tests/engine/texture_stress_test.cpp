// SPDX-License-Identifier: Zlib
// Textures under load: many loads and deletes, and many renderer switches with
// textures alive, leave the registry in order and the process's memory flat.
#include "png_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>

using namespace testing_support;

namespace {

// Resident memory of this process in bytes.
long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The sanitizers keep freed memory in quarantine, so resident memory says nothing
// about leaks there (LeakSanitizer checks those instead).
bool MemoryFiguresMeanSomething()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void WriteSprite(const std::string& path, int size)
{
    RgbaImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.Set(x, y, x * 7, y * 5, 200);
    ASSERT_TRUE(WritePng(path, image));
}

// Loads, draws and deletes the sprite, presenting a frame after every tenth (the GL
// driver frees a drawn texture once the frame that used it is done).
void LoadAndDelete(Engine& engine, int times)
{
    for (int i = 1; i <= times; ++i) {
        std::unique_ptr<Texture> texture(LoadIMG("sprite.png", ""));
        ASSERT_TRUE(texture->IsOk());
        Blit(texture.get(), 32, 32, 0, 1, 1);
        if (i % 10 == 0) engine.Update();
    }
}

}  // namespace

TEST(TextureStress, ThousandLoadsAndDeletesKeepMemoryFlat)
{
    UseX11Video();
    WriteSprite("sprite.png", 64);
    Engine engine;
    for (Renderer renderer : {Renderer::Software, Renderer::OpenGL}) {
        SCOPED_TRACE(renderer == Renderer::Software ? "Software" : "OpenGL");
        ASSERT_TRUE(engine.Init(128, 128, 32, 0, renderer));
        ASSERT_TRUE(engine.VideoMode(128, 128));
        LoadAndDelete(engine, 100);  // let the caches of SDL and the GL driver settle
        long before = ResidentBytes();
        LoadAndDelete(engine, 1000);
        long grown = ResidentBytes() - before;
        EXPECT_TRUE(Texture::reload_wsk.empty());
        if (MemoryFiguresMeanSomething()) {
            EXPECT_LT(grown, 4L << 20) << "1,000 loads of a 16 KiB image grew memory by " << grown;
        }
    }
}

TEST(TextureStress, HundredRendererSwitchesKeepTexturesAndMemory)
{
    UseX11Video();
    WriteSprite("sprite.png", 64);
    Engine engine;
    ASSERT_TRUE(engine.Init(128, 128, 32, 0, Renderer::Software));
    ASSERT_TRUE(engine.VideoMode(128, 128));
    std::vector<std::unique_ptr<Texture>> textures;
    for (int i = 0; i < 10; ++i) textures.emplace_back(LoadIMG("sprite.png", ""));
    const std::vector<Texture*> registry = Texture::reload_wsk;

    long before = 0;
    for (int i = 0; i < 100; ++i) {
        Renderer next = engine.renderer == Renderer::Software ? Renderer::OpenGL : Renderer::Software;
        ASSERT_TRUE(engine.ChangeRenderer(next)) << "switch " << i;
        for (auto& texture : textures) {
            ASSERT_TRUE(texture->IsOk()) << "switch " << i;
            EXPECT_EQ(texture->surface != nullptr, next == Renderer::Software);
            EXPECT_EQ(texture->gl_texture != 0, next == Renderer::OpenGL);
        }
        if (i == 9) before = ResidentBytes();  // after the first switches have warmed up
    }
    EXPECT_EQ(Texture::reload_wsk, registry) << "the same textures, in the same order";
    long grown = ResidentBytes() - before;
    if (MemoryFiguresMeanSomething()) {
        EXPECT_LT(grown, 8L << 20) << "90 switches grew memory by " << grown;
    }
}
