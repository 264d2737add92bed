// SPDX-License-Identifier: Zlib
// The game's built pictures and sounds and the tool that builds them: font.png meets
// the glyph layout the game draws with, each sound has the length and loudness it is
// designed for, the sounds and the music come out the same at every build, each track
// lasts a minute and loops without a click, and make_assets refuses malformed sources.
#include "music_tracks.h"
#include "png_file.h"
#include "sound_files.h"
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kCell = 16;

RgbaImage BuiltPicture(const std::string& name)
{
    RgbaImage image;
    EXPECT_TRUE(ReadPng(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name, image)) << name;
    return image;
}

int Alpha(const RgbaImage& font, int glyph, int x, int y)
{
    const int perRow = font.width / kCell;
    return font.At((glyph % perRow) * kCell + x, (glyph / perRow) * kCell + y)[3];
}

bool Blank(const RgbaImage& font, int glyph)
{
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (Alpha(font, glyph, x, y)) return false;
    return true;
}

// The pixels of a glyph, for telling glyphs apart.
std::vector<std::uint8_t> Pixels(const RgbaImage& font, int glyph)
{
    const int perRow = font.width / kCell;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kCell; ++y) {
        const std::uint8_t* row = font.At((glyph % perRow) * kCell, (glyph / perRow) * kCell + y);
        pixels.insert(pixels.end(), row, row + kCell * 4);
    }
    return pixels;
}

// Glyphs the game draws: letters, minus, digits and the board pieces.
std::vector<int> DrawnGlyphs()
{
    std::vector<int> glyphs;
    for (int g = 1; g <= 27; ++g) glyphs.push_back(g);
    for (int g = 30; g <= 47; ++g) glyphs.push_back(g);
    for (int g : {50, 51, 52, 53, 54, 60, 61, 62, 63, 64, 65, 69}) glyphs.push_back(g);
    return glyphs;
}

TEST(BuiltFont, HoldsADistinctPictureAtEveryGlyphTheGameDraws)
{
    const RgbaImage font = BuiltPicture("font.png");
    ASSERT_EQ(font.width % kCell, 0);
    ASSERT_GE((font.width / kCell) * (font.height / kCell), 128) << "codes 32 to 159 select cells inside the image";
    std::set<std::vector<std::uint8_t>> seen;
    for (int glyph : DrawnGlyphs()) {
        EXPECT_FALSE(Blank(font, glyph)) << "glyph " << glyph;
        EXPECT_TRUE(seen.insert(Pixels(font, glyph)).second) << "glyph " << glyph << " repeats another";
    }
}

TEST(BuiltFont, DrawsNothingForTheSpaceAndOutsideTheImage)
{
    const RgbaImage font = BuiltPicture("font.png");
    EXPECT_TRUE(Blank(font, 0));
    // Renderers that clamp a source rectangle outside the image repeat its edge.
    for (int x = 0; x < font.width; ++x) {
        EXPECT_EQ(font.At(x, 0)[3], 0) << x;
        EXPECT_EQ(font.At(x, font.height - 1)[3], 0) << x;
    }
    for (int y = 0; y < font.height; ++y) {
        EXPECT_EQ(font.At(0, y)[3], 0) << y;
        EXPECT_EQ(font.At(font.width - 1, y)[3], 0) << y;
    }
}

TEST(BuiltFont, FlamePiecesJoinIntoACross)
{
    const RgbaImage font = BuiltPicture("font.png");
    // Whether the middle of each edge (left, right, top, bottom) of a glyph is drawn.
    auto edges = [&](int glyph) {
        return std::vector<bool>{Alpha(font, glyph, 0, 8) != 0, Alpha(font, glyph, kCell - 1, 8) != 0,
                                 Alpha(font, glyph, 8, 0) != 0, Alpha(font, glyph, 8, kCell - 1) != 0};
    };
    struct Case {
        int glyph;
        const char* piece;
        std::vector<bool> joins;  // left, right, top, bottom
    };
    for (const Case& c : {Case{40, "centre", {true, true, true, true}},
                          Case{41, "horizontal middle", {true, true, false, false}},
                          Case{42, "vertical middle", {false, false, true, true}},
                          Case{43, "end of a left arm", {false, true, false, false}},
                          Case{44, "end of a right arm", {true, false, false, false}},
                          Case{45, "end of a downward arm", {false, false, true, false}},
                          Case{46, "end of an upward arm", {false, false, false, true}}}) {
        EXPECT_EQ(edges(c.glyph), c.joins) << c.piece;
    }
}

// The desktop's icons: the font's bomb at every size the icon theme has, each pixel
// of the glyph repeated into a square of the same colour, and nothing else drawn.
TEST(BuiltIcons, ShowTheBombGlyphAtEverySize)
{
    const RgbaImage font = BuiltPicture("font.png");
    const int bomb = 62, perRow = font.width / kCell;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        RgbaImage icon;
        ASSERT_TRUE(ReadPng(std::string(KRUMMBOLT_ICON_DIR) + "/krummbolt-" + std::to_string(size) + ".png", icon));
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        const int scale = size / kCell;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* glyph = font.At((bomb % perRow) * kCell + x / scale, (bomb / perRow) * kCell + y / scale);
                ASSERT_EQ(std::vector<std::uint8_t>(icon.At(x, y), icon.At(x, y) + 4), std::vector<std::uint8_t>(glyph, glyph + 4))
                    << x << "," << y;
            }
        }
    }
}

TEST(BuiltBackground, CoversTheWindow)
{
    const RgbaImage background = BuiltPicture("tlo.png");
    EXPECT_EQ(background.width, 640);
    EXPECT_EQ(background.height, 480);
    for (int y = 0; y < background.height; y += 7)
        for (int x = 0; x < background.width; x += 7) ASSERT_EQ(background.At(x, y)[3], 255) << x << "," << y;
}

// Runs make_assets with the sources of sourceDir, writing into outDir; its exit code.
int RunMakeAssets(const std::string& sourceDir, const std::string& outDir)
{
    return std::system((std::string(MAKE_ASSETS) + " '" + sourceDir + "' '" + outDir + "' 2>make_assets.err").c_str());
}

// Runs make_assets on sources written into the current folder; its exit code.
int MakeAssets(const std::string& font, const std::string& background)
{
    std::ofstream("font.txt") << font;
    std::ofstream("tlo.txt") << background;
    return RunMakeAssets(".", ".");
}

std::string Errors()
{
    std::ifstream in("make_assets.err");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MakeAssets, RefusesMalformedSourcesAndWritesNoPicture)
{
    const std::string header = "size 32 32\ncell 16 16\ncolour . 00000000\ncolour k 000000\n";
    const std::string blankRow(16, '.');
    std::string glyph3;
    for (int y = 0; y < 16; ++y) glyph3 += (y == 8 ? std::string("....kkkk........") : blankRow) + "\n";
    const std::string goodFont = header + "glyph 3 a dash\n" + glyph3;
    struct Case {
        const char* fault;
        std::string font, background, message;
    };
    const std::vector<Case> cases = {
        {"short row", header + "glyph 3 x\n" + blankRow.substr(1) + "\n", "size 8 8\n", "line 6"},
        {"unknown colour", header + "glyph 3 x\n" + "z" + blankRow.substr(1) + "\n", "size 8 8\n", "not in the palette"},
        {"glyph outside", header + "glyph 4 x\n", "size 8 8\n", "outside the image"},
        {"cut-off glyph", header + "glyph 3 x\n" + blankRow + "\n", "size 8 8\n", "only 1 rows"},
        {"drawn border", header + "glyph 1 x\n" + std::string(16, 'k') + "\n" + glyph3.substr(17), "size 8 8\n", "edge"},
        {"unknown command", goodFont, "size 8 8\nsplash 1 1 1 1 ffffff\n", "unknown command"},
        {"stamp outside font", goodFont, "size 8 8\nglyph 0 0 1 9\n", "outside the font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::remove("font.png");
        std::remove("tlo.png");
        EXPECT_NE(MakeAssets(c.font, c.background), 0);
        EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
        EXPECT_FALSE(std::ifstream("font.png").good());
        EXPECT_FALSE(std::ifstream("tlo.png").good());
    }
    EXPECT_EQ(MakeAssets(goodFont, "size 8 8\nfill 0 0 8 8 336699\nglyph 0 0 1 3\n"), 0) << Errors();
    RgbaImage font;
    ASSERT_TRUE(ReadPng("font.png", font));
    EXPECT_EQ(font.At(16 + 4, 16 + 8)[3], 255) << "glyph 3: second column, second row of cells";
}

// A sound file as SDL reads it, samples scaled to -1 .. 1.
struct WavData {
    int rate = 0;
    std::vector<double> samples;

    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads path with SDL's WAV reader, which SDL_mixer uses for WAV files too; the game's
// sounds must be 16-bit mono at a rate the mixer converts from cleanly.
WavData ReadWav(const std::string& path)
{
    SDL_AudioSpec layout;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    WavData sound;
    if (!SDL_LoadWAV(path.c_str(), &layout, &bytes, &length)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return sound;
    }
    EXPECT_EQ(layout.format, AUDIO_S16LSB) << path;
    EXPECT_EQ(layout.channels, 1) << path;
    EXPECT_TRUE(layout.freq == 22050 || layout.freq == 44100) << path << ": " << layout.freq;
    sound.rate = layout.freq;
    for (Uint32 i = 0; i + 1 < length; i += 2)
        sound.samples.push_back(static_cast<Sint16>(bytes[i] | bytes[i + 1] << 8) / 32768.0);
    SDL_FreeWAV(bytes);
    return sound;
}

double Peak(const std::vector<double>& samples)
{
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

double Rms(const std::vector<double>& samples)
{
    double sum = 0;
    for (double s : samples) sum += s * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// Sign changes per second between samples from and to: the higher the pitch (or, for
// noise, the brighter the hiss), the more.
double Crossings(const WavData& sound, size_t from, size_t to)
{
    int count = 0;
    for (size_t i = from + 1; i < to; ++i) count += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
    return to > from ? count * static_cast<double>(sound.rate) / (to - from) : 0;
}

enum class Pitch { Rising, Falling, Either };

// Whether the pitch of the sound's last third is well above or below that of its first.
Pitch PitchCourse(const WavData& sound)
{
    const size_t third = sound.samples.size() / 3;
    const double first = Crossings(sound, 0, third), last = Crossings(sound, sound.samples.size() - third, sound.samples.size());
    if (last > first * 1.3) return Pitch::Rising;
    if (first > last * 1.3) return Pitch::Falling;
    return Pitch::Either;
}

WavData BuiltWav(const std::string& name) { return ReadWav(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name); }

// Each effect as it is meant to sound. Every one peaks at half of full scale or less, so
// that a burst, a crate and a pick-up in one frame still leave room in the mix, and is
// loud enough (its RMS) to be heard beside the others.
TEST(BuiltSounds, EachHasTheLengthLoudnessAndPitchOfItsDesign)
{
    struct Case {
        const char* file;
        double shortest, longest;  // seconds
        Pitch pitch;
    };
    const Case cases[] = {
        {SoundFile::Bomb, 0.03, 0.15, Pitch::Falling},   {SoundFile::Burst, 0.4, 0.6, Pitch::Falling},
        {SoundFile::Mine, 0.15, 0.4, Pitch::Either},     {SoundFile::Crate, 0.08, 0.25, Pitch::Falling},
        {SoundFile::PickUp, 0.15, 0.4, Pitch::Rising},   {SoundFile::Enemy, 0.15, 0.4, Pitch::Falling},
        {SoundFile::Hit, 0.2, 0.6, Pitch::Falling},      {SoundFile::Exit, 0.4, 1.0, Pitch::Rising},
        {SoundFile::GameOver, 1.0, 1.5, Pitch::Falling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const WavData sound = BuiltWav(c.file);
        ASSERT_FALSE(sound.samples.empty());
        EXPECT_GE(sound.Seconds(), c.shortest);
        EXPECT_LE(sound.Seconds(), c.longest);
        EXPECT_GE(Peak(sound.samples), 0.1);
        EXPECT_LE(Peak(sound.samples), 0.5);
        EXPECT_GE(Rms(sound.samples), 0.05);
        EXPECT_LE(Rms(sound.samples), 0.25);
        if (c.pitch != Pitch::Either) {
            EXPECT_EQ(PitchCourse(sound), c.pitch);
        }
        EXPECT_LT(std::abs(sound.samples.back()), 0.01) << "ends in silence, without a click";
    }
}

TEST(BuiltSounds, AMinesBurstIsShorterAndBrighterThanABombs)
{
    const WavData mine = BuiltWav("mine.wav"), burst = BuiltWav("burst.wav");
    EXPECT_LT(mine.Seconds(), burst.Seconds() * 0.8);
    EXPECT_GT(Crossings(mine, 0, mine.samples.size()), 2 * Crossings(burst, 0, burst.samples.size()));
}

// No clock, no unseeded random, no floating point that differs between builds: two
// runs, and the build's own run, give the same bytes.
TEST(MakeAssets, WritesTheSameFilesTwiceInARow)
{
    namespace fs = std::filesystem;
    fs::create_directories("first");
    fs::create_directories("second");
    ASSERT_EQ(RunMakeAssets(KRUMMBOLT_ASSETS_DIR, "first"), 0) << Errors();
    ASSERT_EQ(RunMakeAssets(KRUMMBOLT_ASSETS_DIR, "second"), 0) << Errors();
    int sounds = 0;
    for (const fs::directory_entry& file : fs::directory_iterator("first")) {
        const std::string name = file.path().filename();
        SCOPED_TRACE(name);
        const std::string bytes = testing_support::ReadFile(file.path());
        EXPECT_EQ(bytes, testing_support::ReadFile("second/" + name));
        EXPECT_EQ(bytes, testing_support::ReadFile(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name));
        sounds += file.path().extension() == ".wav";
    }
    EXPECT_EQ(sounds, 9);
}

// Each track, decoded as the mixer decodes it: a minute or more at the mixer's rate,
// heard all through, and its end running into its start as smoothly as its samples run
// anywhere (the last notes' releases and the first ones' attacks meet near silence).
TEST(BuiltMusic, EachTrackLastsAMinuteAndLoopsWithoutAClick)
{
    for (const char* name : kMusicFiles) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> track =
            testing_support::DecodeTrack(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name);
        ASSERT_GE(track.size(), 60u * testing_support::kTrackRate);
        int largestStep = 0, quietest = 32767;
        for (size_t i = 1; i < track.size(); ++i)
            largestStep = std::max(largestStep, std::abs(track[i] - track[i - 1]));
        for (size_t at = 0; at + 44100 <= track.size(); at += 44100) {
            int peak = 0;
            for (size_t i = at; i < at + 44100; ++i) peak = std::max(peak, std::abs(int{track[i]}));
            quietest = std::min(quietest, peak);
        }
        EXPECT_GT(quietest, 2000) << "a second of the track is (nearly) silent";
        EXPECT_LT(std::abs(track.front() - track.back()), largestStep / 4);
        EXPECT_LT(std::abs(track.front()), 1000);
    }
}

// A malformed score is refused with its file and line, and no track is written.
TEST(MakeAssets, RefusesMalformedScores)
{
    namespace fs = std::filesystem;
    const std::string head = "tempo 125\nvoice lead square 9 2 40 25\n";
    const struct {
        const char* fault;
        std::string score, message;
    } cases[] = {
        {"no such note", head + "pattern a\nlead h4/4\nend\nsong a\n", "music1.txt:4: not a note: h4/4"},
        {"no length", head + "pattern a\nlead c4\nend\nsong a\n", "music1.txt:4: a note needs a length"},
        {"odd length", head + "pattern a\nlead c4/3\nend\nsong a\n", "music1.txt:4: a note needs a length"},
        {"voices of two lengths", head + "voice bass triangle 20 2 20 0\npattern a\nlead c4/4\nbass c2/2\nend\n",
         "music1.txt:7: the voices of a differ in length"},
        {"unknown voice", head + "pattern a\ndrum c4/4\nend\n", "music1.txt:4: no such voice: drum"},
        {"unknown wave", "voice lead sine 9 2 40 25\n", "music1.txt:1: no such wave: sine"},
        {"unknown pattern", head + "pattern a\nlead c4/4\nend\nsong b\n", "music1.txt:6: no such pattern: b"},
        {"tempo of no whole milliseconds", "tempo 130\n", "music1.txt:1: a tempo must"},
        {"no song", head + "pattern a\nlead c4/4\nend\n", "a score needs every pattern ended and a song"},
    };
    fs::create_directories("sources/music");
    fs::copy(std::string(KRUMMBOLT_ASSETS_DIR) + "/font.txt", "sources/font.txt");
    fs::copy(std::string(KRUMMBOLT_ASSETS_DIR) + "/tlo.txt", "sources/tlo.txt");
    fs::create_directories("out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        std::ofstream("sources/music/music1.txt") << c.score;
        EXPECT_NE(RunMakeAssets("sources", "out"), 0);
        EXPECT_TRUE(testing_support::Contains(Errors(), c.message)) << Errors();
        EXPECT_FALSE(fs::exists("out/music1.ogg"));
    }
}

// The page's tracks are the same music in fewer bytes, all three under 400 KB, and the
// same bytes at every run too.
TEST(MakeAssets, WritesLighterTracksForTheBrowser)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"browser", "again"}) {
        fs::create_directories(folder);
        ASSERT_EQ(std::system((std::string(MAKE_ASSETS) + " --browser '" + KRUMMBOLT_ASSETS_DIR + "' " + folder +
                               " 2>make_assets.err").c_str()), 0) << Errors();
    }
    std::uintmax_t total = 0;
    for (const char* name : kMusicFiles) {
        const std::uintmax_t light = fs::file_size(fs::path("browser") / name);
        EXPECT_LT(light, fs::file_size(fs::path(KRUMMBOLT_STAGE_DIR) / name) * 3 / 4) << name;
        EXPECT_EQ(testing_support::ReadFile(fs::path("browser") / name),
                  testing_support::ReadFile(fs::path("again") / name));
        total += light;
    }
    EXPECT_LE(total, 400000u);
}

TEST(MakeAssets, SaysWhichSoundItCannotWriteAndFails)
{
    namespace fs = std::filesystem;
    fs::create_directories("out/burst.wav");
    EXPECT_NE(RunMakeAssets(KRUMMBOLT_ASSETS_DIR, "out"), 0);
    EXPECT_TRUE(testing_support::Contains(Errors(), "cannot write out/burst.wav")) << Errors();
    EXPECT_TRUE(fs::is_directory("out/burst.wav"));
}

}  // namespace
