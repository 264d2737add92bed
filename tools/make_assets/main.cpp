// SPDX-License-Identifier: Zlib
// make_assets: builds the game's pictures from their text sources, and its sounds.
//
//     make_assets [--browser] ASSETS_DIR OUT_DIR [ICON_DIR]
//     make_assets --picture ART_FILE OUT_PNG
//
// reads ASSETS_DIR/font.txt (pixel art) and ASSETS_DIR/tlo.txt (a painting script)
// and writes OUT_DIR/font.png, OUT_DIR/tlo.png and OUT_DIR/ascii.png (the same
// letters and digits in plain ASCII order, for the engine's examples), and the game's
// sound effects beside them as WAV files (bomb.wav, burst.wav, ...: see
// game_sounds.cpp), synthesized the same byte for byte at every build, and its music:
// each score ASSETS_DIR/music/NAME.txt (music_score.h) played by the sequencer and
// written as OUT_DIR/NAME.ogg (none without ASSETS_DIR/music), Ogg Vorbis encoded the
// same byte for byte too (with --browser at the lighter setting of the web page). With ICON_DIR
// it also writes the game's icon there, the font's bomb at the sizes a desktop asks
// for: krummbolt-16.png ... krummbolt-256.png. Exits 1 with a message naming the
// file and line when a source is malformed, leaving no half-written picture behind.
// With --picture it writes the one picture of ART_FILE, pixel art in font.txt's form
// (size, cell, colour and glyph lines), such as the examples' cursor.
#include "backdrop.h"
#include "game_sounds.h"
#include "music_score.h"
#include "ogg_vorbis.h"
#include "pixel_font.h"
#include "sound_files.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// The glyph the icon shows: the bomb, in its first blink picture.
constexpr int kIconGlyph = 62;
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// How the music is encoded. The desktop's mixer plays it at the device's own rate, as
// SDL 1.2 over SDL2 resamples streamed music a buffer at a time, with a click at every
// buffer's edge; the encoder's least bitrate there is 32 kbit/s. A browser resamples a
// whole track at once, so the page's tracks take half the rate and half the bytes.
struct MusicEncoding {
    int rate;
    long bitrate;
};
constexpr MusicEncoding kDesktopMusic{44100, 32000}, kBrowserMusic{22050, 16000};

// Writes the image of one pixel-art file as a PNG; 0 on success, 1 with a message.
int MakePicture(const std::string& art, const std::string& out)
{
    PixelFont picture;
    std::string error;
    if (!ReadPixelFont(art, picture, error)) {
        std::fprintf(stderr, "make_assets: %s\n", error.c_str());
        return 1;
    }
    if (!WritePng(out, picture.image)) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// Writes every sound effect of the game into folder; 0 on success, 1 with a message.
int MakeSounds(const std::string& folder)
{
    for (const SoundEffect& effect : GameSounds()) {
        const std::string path = folder + "/" + effect.file;
        if (!WriteWav(path, Synthesize(effect.voices, kSoundRate), kSoundRate)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// Writes every track of the game's music from its score in assets/music into folder; 0
// on success (also when assets has no music folder), 1 with a message.
int MakeMusic(const std::string& assets, const std::string& folder, MusicEncoding encoding)
{
    // Pictures drawn for themselves, from a folder of sources without music, need none.
    if (!std::filesystem::is_directory(assets + "/music")) return 0;
    for (const std::string track : kMusicFiles) {
        const std::string stem = track.substr(0, track.rfind('.'));
        Score score;
        std::string error;
        if (!ReadScore(assets + "/music/" + stem + ".txt", score, error)) {
            std::fprintf(stderr, "make_assets: %s\n", error.c_str());
            return 1;
        }
        const std::string bytes =
            OggVorbisBytes(PlayScore(score, encoding.rate), encoding.rate, encoding.bitrate, score.title);
        if (bytes.empty()) {
            std::fprintf(stderr, "make_assets: the encoder has no setting for %s at %d Hz\n", track.c_str(),
                         encoding.rate);
            return 1;
        }
        const std::string path = folder + "/" + track;
        if (!WriteWholeFile(path, bytes)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--picture") return MakePicture(argv[2], argv[3]);
    MusicEncoding music = kDesktopMusic;
    if (argc > 1 && std::string(argv[1]) == "--browser") {
        music = kBrowserMusic;
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_assets [--browser] ASSETS_DIR OUT_DIR [ICON_DIR]\n"
                             "       make_assets --picture ART_FILE OUT_PNG\n");
        return 2;
    }
    std::string assets = argv[1], out = argv[2];
    PixelFont font;
    RgbaImage background;
    std::string error;
    if (!ReadPixelFont(assets + "/font.txt", font, error) ||
        !PaintBackdrop(assets + "/tlo.txt", font, background, error)) {
        std::fprintf(stderr, "make_assets: %s\n", error.c_str());
        return 1;
    }
    error = CheckTransparentEdges(font);
    if (!error.empty()) {
        std::fprintf(stderr, "make_assets: font.txt: %s\n", error.c_str());
        return 1;
    }
    std::map<std::string, RgbaImage> pictures = {
        {out + "/font.png", font.image}, {out + "/tlo.png", background}, {out + "/ascii.png", AsciiLayout(font)}};
    if (argc == 4) {
        for (int size : kIconSizes)
            pictures[std::string(argv[3]) + "/krummbolt-" + std::to_string(size) + ".png"] =
                GlyphIcon(font, kIconGlyph, size);
    }
    for (const auto& [path, image] : pictures) {
        if (!WritePng(path, image)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (MakeSounds(out) != 0) return 1;
    return MakeMusic(assets, out, music);
}
