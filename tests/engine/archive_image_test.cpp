// SPDX-License-Identifier: Zlib
// Images from RF archive members: drawn in each renderer, members that are missing,
// empty or not images, and a texture from an archive across renderer switches.
#include "picture_files.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace testing_support;
using namespace pictures;

namespace {

// "pack.rf": a 4 x 4 picture, then an 8 x 8 quarters picture stored as "gfx/q.png",
// an empty member and bytes that are no image. The plain files are removed, so
// nothing can be read from them by mistake.
void WritePack()
{
    std::filesystem::create_directory("gfx");
    WriteSolidPng("first.png", 4, 4, kBlue);
    WriteQuartersPng("gfx/q.png", 8, 8);
    { std::ofstream("empty.png"); }
    WriteCorruptPng("corrupt.png");
    ASSERT_TRUE(SaveToRF("first.png", "pack.rf", true));
    for (const char* name : {"gfx/q.png", "empty.png", "corrupt.png"}) {
        ASSERT_TRUE(SaveToRF(name, "pack.rf", false));
    }
    for (const char* name : {"first.png", "gfx/q.png", "empty.png", "corrupt.png"}) {
        std::remove(name);
    }
}

// The quarters picture drawn centred on (100, 100) covers 96..103 both ways.
void ExpectQuartersAt100(const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(ScreenPixel(96, 96), kRed);
    EXPECT_EQ(ScreenPixel(103, 96), kGreen);
    EXPECT_EQ(ScreenPixel(96, 103), kBlue);
    EXPECT_EQ(ScreenPixel(103, 103), kWhite);
    EXPECT_EQ(ScreenPixel(95, 96), kBlack);
}

class ArchiveImage : public EachRenderer {};
VELTRIX_IN_BOTH_RENDERERS(ArchiveImage);

}  // namespace

TEST_P(ArchiveImage, MemberLoadsAndDraws)
{
    WritePack();
    Engine engine;
    OpenWindow(engine, GetParam());
    std::unique_ptr<Texture> t(LoadIMG("gfx/q.png", "pack.rf"));
    ASSERT_TRUE(t->IsOk());
    EXPECT_EQ(t->width, 8);
    EXPECT_EQ(t->height, 8);
    EXPECT_EQ(t->file, "gfx/q.png");
    EXPECT_EQ(t->archive, "pack.rf");
    Blit(t.get(), 100, 100, 0, 1, 1);
    ExpectQuartersAt100("drawn");

    std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "Wczytuje z RF!\nNAZWA: %VLTX%gfx/q.png%VLTX%\n"));
    EXPECT_TRUE(Contains(log, "CZY\xAF" "BY KONIEC? :o\nSize: "));
    EXPECT_FALSE(Contains(log, "Opening texture")) << "a member gets no line of its own";
}

// Whatever the reader cannot deliver leaves an empty texture and the error line;
// a delivered member that does not decode leaves one too, silently.
TEST_P(ArchiveImage, MembersThatGiveNoImage)
{
    WritePack();
    Engine engine;
    OpenWindow(engine, GetParam());
    struct Case {
        const char* member;
        const char* archive;
        const char* ending;
    } cases[] = {
        {"q.png", "pack.rf", "Size: 0 TEST: 0\nError! SIZE: 0\nDATA: (null)\n"},
        {"gfx/q.png", "missing.rf", "Wczytuje z RF!\nNie ma takiego RF pliku!\nError! SIZE: 0\nDATA: (null)\n"},
        {"empty.png", "pack.rf", "Size: 0 TEST: 21\nError! SIZE: 0\nDATA: (null)\n"},
        {"corrupt.png", "pack.rf", "Size: 40 TEST: 23\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member + std::string(" in ") + c.archive);
        std::string before = ReadLog();
        std::unique_ptr<Texture> t(LoadIMG(c.member, c.archive));
        EXPECT_FALSE(t->IsOk());
        EXPECT_EQ(t->width, 0);
        EXPECT_EQ(t->height, 0);
        std::string lines = ReadLog().substr(before.size());
        EXPECT_EQ(lines.substr(0, 15), "Wczytuje z RF!\n");
        ASSERT_GE(lines.size(), std::string(c.ending).size());
        EXPECT_EQ(lines.substr(lines.size() - std::string(c.ending).size()), c.ending);
    }
}

// Pixel (x, y) of an OpenGL texture, read back from the texture itself.
Rgb GlTexturePixel(Texture* texture, int x, int y)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(texture->width) * texture->height * 4);
    glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    last_used_texture = nullptr;  // the engine's note of what is bound is stale now
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * texture->width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Reloaded from the archive for each renderer. The OpenGL texture is checked by
// reading it back rather than drawing it: Mesa, under LeakSanitizer, reports a
// small leak of its own once a context that has drawn is closed by a switch.
TEST(ArchiveImageAcrossRenderers, TextureFromAnArchiveSurvivesSwitchesBothWays)
{
    WritePack();
    UseX11Video();
    Engine engine;
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
    ASSERT_TRUE(engine.VideoMode(640, 480));
    std::unique_ptr<Texture> t(LoadIMG("gfx/q.png", "pack.rf"));
    ASSERT_TRUE(t->IsOk());

    for (Renderer next : {Renderer::OpenGL, Renderer::Software}) {
        ASSERT_TRUE(engine.ChangeRenderer(next));
        KeepLibrariesLoaded();  // the OpenGL window is closed again
        ASSERT_TRUE(t->IsOk());
        EXPECT_EQ(t->width, 8);
        EXPECT_EQ(t->surface != nullptr, next == Renderer::Software);
        EXPECT_EQ(t->gl_texture != 0, next == Renderer::OpenGL);
        if (next == Renderer::OpenGL) {
            EXPECT_EQ(GlTexturePixel(t.get(), 0, 0), kRed);
            EXPECT_EQ(GlTexturePixel(t.get(), 7, 0), kGreen);
            EXPECT_EQ(GlTexturePixel(t.get(), 0, 7), kBlue);
            EXPECT_EQ(GlTexturePixel(t.get(), 7, 7), kWhite);
        } else {
            Blit(t.get(), 100, 100, 0, 1, 1);
            ExpectQuartersAt100("software");
        }
        EXPECT_TRUE(engine.Update());
    }
}
