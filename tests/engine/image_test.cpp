// SPDX-License-Identifier: Zlib
// Image loading: plain PNG files in each renderer, missing and corrupt files, hostile
// picture headers, loads before a window exists or without an engine, and archive
// members kept apart from files.
#include "picture_files.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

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

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Little16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

std::string Little32(long long v)
{
    return Little16(static_cast<unsigned>(v) & 0xFFFF) + Little16(static_cast<unsigned>(v) >> 16 & 0xFFFF);
}

std::string Big16(unsigned v)
{
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string Big32(unsigned long v)
{
    return Big16(v >> 16 & 0xFFFF) + Big16(v & 0xFFFF);
}

// The headers of pictures of w x h pixels, with no pixels behind them unless told.
std::string TgaHeader(unsigned w, unsigned h)
{
    return std::string("\0\0\x02\0\0\0\0\0\0\0\0\0", 12) + Little16(w) + Little16(h) + "\x18\x20";
}

std::string HdrHeader(unsigned w, unsigned h)
{
    std::string text = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) + "\n";
    return text + std::string(69 - text.size(), '\0');
}

std::string PsdHeader(unsigned w, unsigned h)
{
    return "8BPS" + Big16(1) + std::string(6, '\0') + Big16(3) + Big32(h) + Big32(w) + Big16(8) + Big16(3) +
           std::string(16, '\0');
}

std::string PngHeader(unsigned long w, unsigned long h)
{
    return "\x89PNG\r\n\x1a\n" + Big32(13) + "IHDR" + Big32(w) + Big32(h) + std::string("\x08\x06\0\0\0", 5) +
           Big32(0);
}

std::string BmpHeader(long long w, long long h)
{
    return "BM" + Little32(54) + Little32(0) + Little32(54) + Little32(40) + Little32(w) + Little32(h) +
           Little16(1) + Little16(24) + std::string(24, '\0');
}

// A GIF whose screen is sw x sh pixels and whose one image, after a graphic control
// extension, is iw x ih.
std::string GifHeader(unsigned sw, unsigned sh, unsigned iw, unsigned ih)
{
    return "GIF89a" + Little16(sw) + Little16(sh) + std::string("\0\0\0", 3) +
           std::string("\x21\xF9\x04\0\0\0\0\0", 8) + "\x2C" + Little32(0) + Little16(iw) + Little16(ih) +
           std::string("\0\x02\0\x3B", 4);
}

std::string JpegHeader(unsigned w, unsigned h)
{
    return "\xFF\xD8\xFF\xE0" + Big16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
           "\xFF\xC0" + Big16(17) + "\x08" + Big16(h) + Big16(w) + "\x03" + std::string(9, '\x11') + "\xFF\xD9";
}

// The first fraction of the file at path, written to cut.
void WriteCut(const std::string& path, double fraction, const std::string& cut)
{
    std::string whole = ReadFile(path);
    WriteBytes(cut, whole.substr(0, static_cast<size_t>(whole.size() * fraction)));
}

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
        const char* line;
    } cases[] = {
        {"widest.png", "", "Opening texture: widest.png OK\n"},
        {"wide.png", "", "Error opening texture: wide.png!\n"},
        {"tall.png", "", "Error opening texture: tall.png!\n"},
        {"wide.bmp", "", "Error opening texture: wide.bmp!\n"},
        {"tall.png", "pack.rf", "Wczytuje z RF!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.archive);
        size_t logged = ReadLog().size();
        Loaded t(LoadIMG(c.file, c.archive));
        bool loads = !*c.archive && c.line[0] == 'O';
        EXPECT_EQ(t->IsOk(), loads);
        EXPECT_EQ(t->width, loads ? 8192 : 0);
        std::string log = ReadLog().substr(logged);
        EXPECT_TRUE(Contains(log, c.line)) << log;
        if (*c.archive) {
            EXPECT_FALSE(Contains(log, "Error opening texture")) << "a member gets no line of its own";
        }
    }
}

// Headers of every format the decoders would take, stating sizes that would cost
// gigabytes (or crash SOIL's resizing) and cut short: each is refused before its
// decoder sees it, with the loader's usual line. Only PNG, JPEG, GIF and BMP are read,
// whatever a file is called, since the decoders go by content.
TEST_P(ImageInEachRenderer, HostileHeadersAreRefusedBeforeDecoding)
{
    const std::string zeros(16, '\0');
    struct Case {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"tlo.png", TgaHeader(16385, 16385) + zeros},
        {"huge.tga", TgaHeader(23000, 23000) + zeros},
        {"big.tga", TgaHeader(12000, 12000) + zeros},
        {"small.tga", TgaHeader(2, 2) + std::string(12, '\x7F')},
        {"sky.png", HdrHeader(16000, 16000)},
        {"layers.psd", PsdHeader(30000, 30000)},
        {"empty.png", ""},
        {"wide.png", PngHeader(100000, 1)},
        {"huge.png", PngHeader(16385, 16385) + zeros},
        {"most.png", PngHeader(4294967295UL, 4294967295UL)},
        {"huge.bmp", BmpHeader(40000, -40000)},
        {"screen.gif", GifHeader(30000, 30000, 1, 1)},
        {"frame.gif", GifHeader(16, 16, 65535, 65535)},
        {"huge.jpg", JpegHeader(65535, 65535)},
        {"cut.png", PngHeader(4, 4).substr(0, 20)},
        {"nameless.png", PngHeader(0, 4)},
        {"cut.gif", GifHeader(4, 4, 4, 4).substr(0, 20)},
        {"cut.bmp", BmpHeader(4, 4).substr(0, 24)},
        {"backwards.bmp", BmpHeader(-4, 4)},
        {"cut.jpg", JpegHeader(4, 4).substr(0, 25)},
    };
    for (const Case& c : cases) WriteBytes(c.file, c.bytes);
    ASSERT_TRUE(SaveToRF("tlo.png", "pack.rf", true));
    Engine engine;
    OpenWindow(engine, GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        size_t logged = ReadLog().size();
        Loaded t(LoadIMG(c.file, ""));
        EXPECT_FALSE(t->IsOk());
        EXPECT_EQ(t->width, 0);
        EXPECT_EQ(ReadLog().substr(logged), "Error opening texture: " + std::string(c.file) + "!\n");
    }
    size_t logged = ReadLog().size();
    Loaded member(LoadIMG("tlo.png", "pack.rf"));
    EXPECT_FALSE(member->IsOk());
    EXPECT_FALSE(Contains(ReadLog().substr(logged), "Error opening texture")) << "a member gets no line of its own";
}

// Pictures cut short anywhere fail with the loader's error line, or load at their
// stated size; never worse.
TEST_P(ImageInEachRenderer, PicturesCutShortFailOrLoadSafely)
{
    WriteQuartersPng("whole.png", 64, 48);
    SDL_Surface* bitmap = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(SDL_SaveBMP(bitmap, "whole.bmp"), 0);
    SDL_FreeSurface(bitmap);
    Engine engine;
    OpenWindow(engine, GetParam());
    for (const char* whole : {"whole.png", "whole.bmp"})
        for (double fraction : {0.1, 0.5, 0.99}) {
            std::string cut = "cut-" + std::to_string(fraction) + whole;
            SCOPED_TRACE(cut);
            WriteCut(whole, fraction, cut);
            size_t logged = ReadLog().size();
            Loaded t(LoadIMG(cut, ""));
            std::string line = ReadLog().substr(logged);
            if (t->IsOk()) {
                EXPECT_EQ(t->width, 64);
                EXPECT_EQ(t->height, 48);
            } else {
                EXPECT_EQ(line.rfind("Error opening texture: " + cut, 0), 0u) << line;
                EXPECT_EQ(SplitLines(line).size(), 1u) << line;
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
    KeepLibrariesLoaded();
    engine.Quit();
    Loaded t(LoadIMG("late.png", ""));
    EXPECT_FALSE(t->IsOk());
    EXPECT_TRUE(Contains(ReadLog(), "Error opening texture: late.png!\n"));
}
