// SPDX-License-Identifier: Zlib
// The game's sounds, heard through SDL's disk audio driver: each event of a turn sounds
// once, in the frame of the event, however many cells or bursts it has. Every sound
// file here holds a constant level of its own, a power of two, so the output's peak
// spells out which sounds played together.
#include "disk_audio.h"
#include "game_loop.h"
#include "game_sounds.h"
#include "screen_test_support.h"
#include "sound_files.h"
#include "test_support.h"

#include "png_file.h"

namespace {

using namespace testing_support;
using rules_test::Place;
using rules_test::ResetGame;

constexpr int kSoundMillis = 80;
constexpr long kListenFrames = static_cast<long>(kSoundMillis * kAudioFramesPerMilli);

// The game's sound files, each with the level it is written at here.
struct SoundAtLevel {
    const char* name;
    int level;
};
constexpr SoundAtLevel kBomb{SoundFile::Bomb, 64}, kBurst{SoundFile::Burst, 128}, kMine{SoundFile::Mine, 256},
    kCrate{SoundFile::Crate, 512}, kPickUp{SoundFile::PickUp, 1024}, kEnemy{SoundFile::Enemy, 2048},
    kHit{SoundFile::Hit, 4096}, kExit{SoundFile::Exit, 8192}, kGameOver{SoundFile::GameOver, 16384};

class GameSounds : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseDiskAudio();
        UseDummyVideo();
        for (const SoundAtLevel& file : {kBomb, kBurst, kMine, kCrate, kPickUp, kEnemy, kHit, kExit, kGameOver})
            WriteLevelWav(file.name, kSoundMillis, file.level);
        ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
        ASSERT_TRUE(WritePng("tlo.png", RgbaImage(8, 8)));
        background = LoadIMG("tlo.png", "");
        OpenGameSounds();
    }
    void SetUp() override
    {
        ResetGame();
        game.playerX = 5;
        game.playerY = 5;
        RunFramesFor(engine, 2 * kSoundMillis);  // the last case's sounds are over
    }

    // Plays one turn with key (none: 0) and listens: the frame the turn's first sound
    // starts at, counted from the turn, and the peak of the sounds that start with it.
    struct Heard {
        long start = -1;
        int peak = 0;
    };
    static Heard PlayTurnAndListen(SDLKey key = SDLK_UNKNOWN, Uint16 unicode = 0)
    {
        if (key != SDLK_UNKNOWN) PushKey(key, unicode);
        engine.Update();
        const long before = AudioFramesWritten();
        EXPECT_TRUE(PlayTurn(background));
        RunFramesFor(engine, 3 * kSoundMillis);
        const std::vector<int> samples = AudioFrom(before);
        Heard heard;
        heard.start = FirstSound(samples);
        if (heard.start >= 0) heard.peak = PeakOf(samples, heard.start, kListenFrames / 2);
        return heard;
    }
    static Texture* background;
};
Texture* GameSounds::background = nullptr;

// Arms the cell (x, y) to burst in the next turn's bomb pass.
void ArmToBurst(int x, int y)
{
    game.board[x][y].timer = 1;
}

TEST_F(GameSounds, EachEventOfATurnSoundsOnceWithin50MillisecondsOfItsFrame)
{
    struct Case {
        const char* turn;
        std::function<void()> setUp;
        SDLKey key;
        Uint16 unicode;
        int sounds;  // the sum of the levels of the sounds expected
    };
    const Case cases[] = {
        {"a bomb laid", [] {}, SDLK_SPACE, ' ', kBomb.level},
        {"a bomb's burst", [] { ArmToBurst(10, 10); }, SDLK_UNKNOWN, 0, kBurst.level},
        {"two bursts in one frame",
         [] {
             ArmToBurst(10, 10);
             ArmToBurst(20, 2);
         },
         SDLK_UNKNOWN, 0, kBurst.level},
        {"a mine's burst",
         [] {
             Place({"4"}, 10, 10);
             ArmToBurst(10, 10);
         },
         SDLK_UNKNOWN, 0, kMine.level},
        {"crates broken by a burst",
         [] {
             Place({"606"}, 9, 10);
             ArmToBurst(10, 10);
         },
         SDLK_UNKNOWN, 0, kBurst.level + kCrate.level},
        {"an enemy killed",
         [] {
             Place({"2"}, 11, 10);
             ArmToBurst(10, 10);
         },
         SDLK_UNKNOWN, 0, kBurst.level + kEnemy.level},
        {"the player hit", [] { ArmToBurst(6, 5); }, SDLK_UNKNOWN, 0, kBurst.level + kHit.level},
        {"a pick-up taken", [] { Place({";"}, 6, 5); }, SDLK_RIGHT, 0, kPickUp.level},
        {"the exit reached",  // then the next-level screen waits for Return; no next level
         [] {
             Place({"9"}, 6, 5);
             PushKey(SDLK_RIGHT);
             PushKey(SDLK_RETURN, '\r');
         },
         SDLK_UNKNOWN, 0, kExit.level},
        {"a quiet turn", [] {}, SDLK_UNKNOWN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        SetUp();
        c.setUp();
        const Heard heard = PlayTurnAndListen(c.key, c.unicode);
        if (c.sounds == 0) {
            EXPECT_EQ(heard.start, -1);
            continue;
        }
        ASSERT_GE(heard.start, 0) << "no sound";
        EXPECT_LE(heard.start, 50 * kAudioFramesPerMilli)
            << "the sound began " << heard.start / kAudioFramesPerMilli << " ms after its turn";
        EXPECT_EQ(heard.peak, c.sounds);
    }
}

TEST_F(GameSounds, MSilencesTheNextBurstAndBringsSoundBack)
{
    ArmToBurst(10, 10);
    EXPECT_EQ(PlayTurnAndListen(SDLK_m, 'm').start, -1) << "muted, yet the burst sounded";
    EXPECT_EQ(game.playerX, 5) << "m is not a key of the game";
    ArmToBurst(10, 10);
    EXPECT_EQ(PlayTurnAndListen(SDLK_m, 'm').peak, kBurst.level);
}

TEST_F(GameSounds, TheGameOverScreenSounds)
{
    PushKey(SDLK_RETURN, '\r');  // ends the screen's wait after the sound has started
    const long before = AudioFramesWritten();
    GameOverScreen(background);
    RunFramesFor(engine, 3 * kSoundMillis);
    const std::vector<int> samples = AudioFrom(before);
    const long start = FirstSound(samples);
    ASSERT_GE(start, 0);
    EXPECT_EQ(PeakOf(samples, start, kListenFrames / 2), kGameOver.level);
}

}  // namespace
