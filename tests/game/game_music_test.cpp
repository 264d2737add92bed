// SPDX-License-Identifier: Zlib
// The game's music, heard through SDL's disk audio driver: level 1 plays its track from
// the start of the game without a key, the music key silences the music and not the
// effects, "m" both, the player's volumes scale each apart and are kept in their file,
// the pause holds the music, the next-level screen fades it, and a missing or broken
// track leaves the game playing, silent, with one line in the log.
#include "disk_audio.h"
#include "game_loop.h"
#include "game_music.h"
#include "music_tracks.h"
#include "screen_test_support.h"
#include "sound_files.h"
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using rules_test::Place;
using rules_test::ResetGame;

constexpr long kFramesPerMilli = static_cast<long>(kAudioFramesPerMilli);
// The later levels' track here is a steady tone, whose loudness is its volume alone.
constexpr int kToneLevel = 6;
constexpr int kBurstLevel = 8000;

// The game as the player starts it, in a folder with the shipped first levels' track, a
// steady tone for the later levels, a broken end track and a burst of a steady level.
class GameMusic : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseDiskAudio();
        for (const char* file : {"font.png", "tlo.png", "lvl1.txt", MusicFile::FirstLevels})
            fs::copy_file(fs::path(KRUMMBOLT_STAGE_DIR) / file, file);
        WriteToneTrack(MusicFile::LaterLevels, 500, 490, 30);
        std::ofstream(MusicFile::DemoAndEnd, std::ios::binary) << "OggS" << std::string(500, 'x');
        WriteLevelWav(SoundFile::Burst, 80, kBurstLevel);
        ASSERT_EQ(StartGame(background), 0) << ReadLog();
        // The window shares the X display with other tests' windows, which take the
        // keyboard focus as they open (under SDL2): the game would pause. Its pause has
        // tests of its own.
        SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    }

    // A failed case shows the game's log so far, which tells the keys the game took
    // ("Music off", "Sound on") and what it could not open.
    void TearDown() override
    {
        if (HasFailure()) std::cerr << "Log.txt so far:\n" << ReadLog();
    }

    // Plays turns (no key but those pushed) for millis milliseconds of the output: that
    // output.
    static std::vector<int> PlayFor(int millis)
    {
        return ListenWhile(millis, [] {
            engine.Update();
            EXPECT_TRUE(PlayTurn(background));
        });
    }

    // Presses a key and plays turns until one has taken it. A turn takes one event, and
    // on a loaded machine a turn may last far longer than its 40 ms: keys counted in
    // time would be taken late, or not yet.
    static void Press(SDLKey key, Uint16 typed)
    {
        PushKey(key, typed);
        SDL_Event queued[16];
        do {
            engine.Update();
            EXPECT_TRUE(PlayTurn(background));
        } while (SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_KEYDOWN)) > 0);
    }

    // The later levels' steady tone, playing on a board of its own.
    static void PlayTheTone()
    {
        ResetGame();
        game.level = kToneLevel;
        game.playerX = 5;
        game.playerY = 5;
        PlayLevelMusic(game.level);
        PlayFor(700);  // the tone has risen to its volume
    }

    static Texture* background;
};
Texture* GameMusic::background = nullptr;

// The loudness of the output's last 200 ms.
double SteadyRms(const std::vector<int>& heard)
{
    return Rms(heard, static_cast<long>(heard.size()) - 200 * kFramesPerMilli, 200 * kFramesPerMilli);
}

// The cases run in order, in one game, as a player would meet them.
TEST_F(GameMusic, Level1PlaysItsTrackWithoutAKey)
{
    const std::vector<int> heard = PlayFor(1500);
    const long start = FirstSound(heard);
    ASSERT_GE(start, 0) << "level 1 is silent\n" << ReadLog();
    EXPECT_LT(start, 100 * kFramesPerMilli);
    const std::vector<int> risen(heard.begin() + start + 600 * kFramesPerMilli, heard.end());
    EXPECT_GT(TrackMatch(risen, DecodeTrack(MusicFile::FirstLevels), kAudioFramesPerSecond), 0.9)
        << "level 1's output is not its track";
    EXPECT_TRUE(Contains(ReadLog(), "Opening music: music1.ogg OK\n"));
    EXPECT_FALSE(fs::exists(kVolumesFile)) << "written before the player chose";
}

TEST_F(GameMusic, TheMusicKeySilencesTheMusicAndNotABurstAndMBoth)
{
    PlayTheTone();
    Press(SDLK_n, 'n');
    PlayFor(200);
    EXPECT_EQ(FirstSound(PlayFor(300)), -1) << "music off, yet it played";
    game.board[10][10].timer = 1;
    EXPECT_EQ(PeakOf(PlayFor(300), 0, 300 * kFramesPerMilli), kBurstLevel) << "music off silenced the burst";
    Press(SDLK_n, 'n');
    EXPECT_GT(SteadyRms(PlayFor(800)), 1000) << "music on, yet it did not come back";

    Press(SDLK_m, 'm');
    PlayFor(200);
    game.board[10][10].timer = 1;
    EXPECT_EQ(FirstSound(PlayFor(300)), -1) << "m, yet something played";
    Press(SDLK_m, 'm');
    EXPECT_GT(SteadyRms(PlayFor(800)), 1000);
    EXPECT_EQ(game.playerX, 5) << "n and m are no keys of the game";
}

// Each key a step of 10 percent: the music from 70 to 40, the effects from 100 to 50.
// The choice is kept in the volumes file, and so is the music turned off.
TEST_F(GameMusic, TheVolumesScaleMusicAndEffectsApartAndAreKept)
{
    PlayTheTone();
    const double music70 = SteadyRms(PlayFor(300));
    for (int press = 0; press < 3; ++press) Press(SDLK_MINUS, '-');
    EXPECT_NEAR(SteadyRms(PlayFor(500)), music70 * 4 / 7, music70 * 0.05);
    for (int press = 0; press < 5; ++press) Press(SDLK_COMMA, ',');
    EXPECT_EQ(game.playerX, 5) << "a volume key moved the player";
    Press(SDLK_n, 'n');
    PlayFor(300);
    game.board[10][10].timer = 1;
    EXPECT_EQ(PeakOf(PlayFor(300), 0, 300 * kFramesPerMilli), kBurstLevel / 2);

    std::string problem;
    const AudioChoices kept = ReadAudioChoices(ReadFile(kVolumesFile), AudioChoices(), problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(kept.music, 40);
    EXPECT_EQ(kept.effects, 50);
    EXPECT_FALSE(kept.musicOn);
    for (int press = 0; press < 3; ++press) Press(SDLK_EQUALS, '=');
    for (int press = 0; press < 5; ++press) Press(SDLK_PERIOD, '>');
    Press(SDLK_n, 'n');
    PlayFor(500);
    EXPECT_EQ(ReadFile(kVolumesFile), AudioChoicesText(AudioChoices()));
}

TEST_F(GameMusic, ThePauseHoldsTheMusicUntilTheGameGoesOn)
{
    PlayTheTone();
    Press(SDLK_p, 'p');
    PlayFor(200);  // what the mixer had mixed before is played out
    EXPECT_EQ(FirstSound(PlayFor(400)), -1) << "paused, yet the music played";
    Press(SDLK_p, 'p');
    EXPECT_GT(SteadyRms(PlayFor(600)), 1000) << "the game goes on, yet its music does not";
}

TEST_F(GameMusic, TheNextLevelScreenFadesTheMusicOut)
{
    PlayTheTone();
    Place({"9"}, 6, 5);
    PushKey(SDLK_RIGHT);
    PushKey(SDLK_RETURN, '\r');  // ends the screen's wait; there is no level 7
    const std::vector<int> heard = PlayFor(2000);
    EXPECT_TRUE(game.gameOver);
    const double early = Rms(heard, 100 * kFramesPerMilli, 200 * kFramesPerMilli);
    const double late = Rms(heard, 900 * kFramesPerMilli, 200 * kFramesPerMilli);
    EXPECT_GT(early, 1.5 * late) << "no fade";
    EXPECT_GT(late, 0) << "not a fade but a stop";
    EXPECT_EQ(FirstSound(std::vector<int>(heard.begin() + 1700 * kFramesPerMilli, heard.end())), -1);
}

// The broken end track is one line in the log and silence after the game-over screen's
// fade; a track gone from the folder is one line too, and its level plays on silently.
TEST_F(GameMusic, AMissingOrBrokenTrackIsOneLineAndSilence)
{
    PlayTheTone();
    PushKey(SDLK_RETURN, '\r');  // ends the game-over screen's wait at once
    GameOverScreen(background);
    const std::vector<int> heard = PlayFor(2200);
    EXPECT_GT(FirstSound(heard), -1) << "the tone faded at once";
    EXPECT_EQ(FirstSound(std::vector<int>(heard.begin() + 1800 * kFramesPerMilli, heard.end())), -1);
    int lines = 0;
    for (const std::string& line : SplitLines(ReadLog())) lines += Contains(line, "music3.ogg");
    EXPECT_EQ(lines, 1) << ReadLog();
    EXPECT_TRUE(Contains(ReadLog(), "Error opening music: music3.ogg: ")) << ReadLog();

    fs::remove(MusicFile::FirstLevels);
    OpenGameMusic();
    EXPECT_TRUE(Contains(ReadLog(), "No music file music1.ogg: the game plays on without it\n"));
    ResetGame();
    game.playerX = 5;
    game.playerY = 5;
    PlayLevelMusic(1);
    Press(SDLK_SPACE, ' ');
    EXPECT_EQ(FirstSound(PlayFor(400)), -1);
    EXPECT_GT(game.board[5][5].timer, 0) << "no bomb laid: the game does not play on";
}

// A damaged volumes file, or something else of that name, is one line in the log and
// left as it is while the game plays on.
TEST_F(GameMusic, ADamagedVolumesFileIsOneLineAndLeftAsItIs)
{
    const std::string damaged = "music-volume 200\neffects-volume 50\n";
    std::ofstream(kVolumesFile) << damaged;
    OpenGameMusic();
    EXPECT_TRUE(Contains(ReadLog(), "Error in volumes.txt: line 1 is not a setting; its other lines count!\n"));
    PlayTheTone();
    PlayFor(300);
    EXPECT_EQ(ReadFile(kVolumesFile), damaged);

    fs::remove(kVolumesFile);
    fs::create_directory(kVolumesFile);
    OpenGameMusic();
    EXPECT_TRUE(Contains(ReadLog(), "Error in volumes.txt: not a volumes file; the game's own volumes are used!\n"));
    PlayFor(300);
    EXPECT_TRUE(fs::is_directory(kVolumesFile));
}

// A volumes file as the player may have left it, edited or damaged: each good line
// counts, and the first bad one is named.
TEST(VolumesFile, GoodLinesCountAndTheFirstBadOneIsNamed)
{
    const struct {
        const char* text;
        AudioChoices read;
        const char* problem;
    } cases[] = {
        {"music-volume 30\neffects-volume 0\nmusic off\n", {30, 0, false}, ""},
        {"# a comment\n\n  music-volume   100  \n", {100, 100, true}, ""},
        {"", {70, 100, true}, ""},
        {"music-volume 101\neffects-volume 20\n", {70, 20, true}, "line 1 is not a setting"},
        {"music-volume -5\n", {70, 100, true}, "line 1 is not a setting"},
        {"music-volume 5 6\n", {70, 100, true}, "line 1 is not a setting"},
        {"music on\nmusic maybe\nloudness 3\n", {70, 100, true}, "line 2 is not a setting"},
        {"\x89PNG\r\n\x1a\n", {70, 100, true}, "line 1 is not a setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const AudioChoices read = ReadAudioChoices(c.text, AudioChoices(), problem);
        EXPECT_EQ(read.music, c.read.music);
        EXPECT_EQ(read.effects, c.read.effects);
        EXPECT_EQ(read.musicOn, c.read.musicOn);
        EXPECT_EQ(problem, c.problem);
        std::string again;
        EXPECT_TRUE(ReadAudioChoices(AudioChoicesText(read), AudioChoices(), again) == read);
    }
}

}  // namespace
