// SPDX-License-Identifier: Zlib
// The real krummbolt program under X: start-up failures, the screens that wait for a
// key, a bomb, the quit key and closing the window, checked by exit code, log and
// screenshots compared with pictures composed from the font's cells.
#include "disk_audio.h"
#include "game_harness.h"
#include "level_code.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

using namespace e2e;

namespace {

// Generous bounds for a program that answers within a frame or two.
constexpr double kPrompt = 3.0;

// The corridor with the start at (3, 1) and a crate right of it, to be bombed.
Fixture CrateBesideTheStart()
{
    Fixture level = Fixture::Corridor();
    level.startX = 3;
    return level.Put(4, 1, '6');
}

TEST(GameStartUp, FailsWithItsExitCodeWhenAPictureIsMissing)
{
    struct Case {
        bool font, background;
        int exitCode;
        const char* logged;
    };
    for (const Case& c : {Case{false, true, 1, "font.png"}, Case{true, false, 2, "tlo.png"}}) {
        SCOPED_TRACE(c.logged);
        std::remove("font.png");
        std::remove("tlo.png");
        if (c.font) StageFont();
        if (c.background) StageBackground();
        Fixture::Corridor().Write("lvl1.txt");
        Game game;
        EXPECT_EQ(game.WaitForExit(20), c.exitCode);
        EXPECT_NE(testing_support::ReadLog().find(c.logged), std::string::npos) << testing_support::ReadLog();
    }
}

TEST(GameScreens, WithoutLevelOneTheReadersLineStandsOverGameOver)
{
    StageFont();
    StageBackground();
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, ComposeScreen("Wczytanie: lvl1.txt\n" + GameOverWords()), "no_level"), kSameCell);
    EXPECT_EQ(game.WaitForExit(0.5), -1) << "the game-over screen waits for a key";
    game.Type("space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
    EXPECT_NE(testing_support::ReadLog().find("Engine shutdown!"), std::string::npos);
}

TEST(GameComforts, F12SavesTheScreenAndAltEnterDoesNotEndAWait)
{
    StageFont();
    StageBackground();
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    const RgbaImage screen = ComposeScreen("Wczytanie: lvl1.txt\n" + GameOverWords());
    ASSERT_LT(ScreenMismatch(game, screen, "comforts_wait"), kSameCell);

    game.Type("F12");
    RgbaImage saved;
    const double deadline = game.Age() + kPrompt;
    while (!ReadPng("screenshot-0001.png", saved) && game.Age() < deadline) Game::Pause(0.05);
    ASSERT_EQ(saved.width, 640);
    EXPECT_LT(WorstCellDifference(saved, screen, 0, 29), kSameCell);

    game.Type("alt+Return");
    EXPECT_EQ(game.WaitForExit(0.5), -1) << "Alt+Enter ended the wait for a key";
    game.Type("alt+Return");
    EXPECT_EQ(game.WaitForExit(0.5), -1) << "Alt+Enter ended the wait for a key";
    EXPECT_NE(testing_support::ReadLog().find("Saving screenshot screenshot-0001.png OK"), std::string::npos);
    game.Type("space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// Past a file-size limit a screenshot fails whole: no file is left behind, the log says
// so, and the game goes on (it ignores SIGXFSZ, which would end it half-way).
TEST(GameComforts, F12PastTheFileSizeLimitLeavesNoFile)
{
    StageFont();
    StageBackground();
    Game game({"sh", "-c", "ulimit -f 16; exec \"$0\"", KRUMMBOLT_PROGRAM});
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_LT(ScreenMismatch(game, ComposeScreen("Wczytanie: lvl1.txt\n" + GameOverWords()), "limit_wait"), kSameCell);
    const auto filesBefore = std::distance(std::filesystem::directory_iterator("."), {});

    game.Type("F12");
    const double deadline = game.Age() + kPrompt;
    const char* failure = "Error saving screenshot screenshot-0001.png: File too large!";
    while (testing_support::ReadLog().find(failure) == std::string::npos && game.Age() < deadline)
        Game::Pause(0.05);
    EXPECT_NE(testing_support::ReadLog().find(failure), std::string::npos) << testing_support::ReadLog();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), filesBefore) << "a file was left";
    EXPECT_EQ(game.WaitForExit(0.5), -1) << "the game ended";
    game.Type("space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(GameScreens, TheExitLeadsToTheNextLevelScreenThenGameOverAfterTheLastLevel)
{
    StageFont();
    StageBackground();
    Fixture level = Fixture::Corridor();
    level.Put(3, 1, '9');
    level.Write("lvl1.txt");
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(level.Drawn(1, 1), 3, 0)), "level_start"), kSameCell);

    game.Type("Right Right");  // one step, then into the exit
    // The words follow the last board; after the first frame the wait shows them on
    // the cleared screen.
    const std::string board = BoardText(level.Drawn(2, 1), 3, 0);
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(board + NextLevelWords(), false), "next_level"),
              kSameCell);

    game.Type("space");  // no lvl2.txt: game over, the finished level still drawn
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(board + GameOverWords()), "last_level_over"), kSameCell);
    game.Type("space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(GamePlay, ABombLaidAndWalkedAwayFromBreaksTheCrateNextToIt)
{
    StageFont();
    StageBackground();
    const Fixture level = CrateBesideTheStart();
    level.Write("lvl1.txt");
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    const double laid = game.Age();
    game.Type("space Left Left");  // the bomb at (3, 1), the player two squares away

    // The fuse blinks between two pictures; either will do before the burst.
    std::vector<RgbaImage> fused;
    for (char bomb : {'^', '_'}) fused.push_back(ComposeScreen(BoardText(level.Drawn(1, 1, {{{3, 1}, bomb}}), 3, 0)));
    EXPECT_LT(ScreenMismatch(game, fused, "fused", 0, 3, 0.8), kSameCell);
    // The crate is gone (one crate in 25 leaves a pick-up), one point scored, no life lost.
    std::vector<RgbaImage> burst;
    for (char left : {' ', 'a', '`'}) burst.push_back(ComposeScreen(BoardText(level.Drawn(1, 1, {{{4, 1}, left}}), 3, 1)));
    EXPECT_LT(ScreenMismatch(game, burst, "burst"), kSameCell);
    const double fuse = game.Age() - laid;
    EXPECT_GT(fuse, 0.6) << "the fuse burns for 25 frames at 25 a second";
    EXPECT_LT(fuse, 4.0);
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(GamePlay, QuitBurstsThePlayersSquareInOneMoreFrameThenGameOver)
{
    StageFont();
    StageBackground();
    Fixture level = Fixture::Corridor();
    level.Write("lvl1.txt");
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    game.Type("Right q");
    Game::Pause(0.3);
    // Burst centre on the player's square, an arm end on each side (the walls above and
    // below stop theirs), lives at -1 so no life icon.
    const auto drawn = level.Drawn(2, 1, {{{2, 1}, 'H'}, {{1, 1}, 'K'}, {{3, 1}, 'L'}});
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(drawn, 0, 0) + GameOverWords()), "quit"), kSameCell);
    game.Type("space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// Without a sound device (here a driver that does not exist, which made sdl12-compat
// refuse to start SDL at all) the game plays as ever, silently, and says so once.
TEST(GameSound, WithoutASoundDriverTheGamePlaysAndEndsWithOneLineInTheLog)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    StageFont();
    StageBackground();
    Fixture::Corridor().Write("lvl1.txt");
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    game.Type("space Right Right m q");
    Game::Pause(0.3);
    game.Type("space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
    const std::string log = testing_support::ReadLog();
    int errors = 0;
    for (const std::string& line : testing_support::SplitLines(log)) errors += line.rfind("Error", 0) == 0;
    EXPECT_EQ(errors, 1) << log;
    EXPECT_TRUE(testing_support::Contains(log, "Error opening audio: ")) << log;
}

// A burst.wav whose header crashed the classic SDL's converter at start: the game
// starts, lays a bomb, sounds it and breaks the crate as ever, without the burst's
// sound, and the log has one line about it.
TEST(GameSound, AHostileBurstWavIsOneLineInTheLogAndTheGamePlays)
{
    using namespace testing_support;
    struct Case {
        const char* what;
        WavHeader header;
        const char* reason;
    } cases[] = {
        {"rate 0", [] { WavHeader h; h.rate = 0; return h; }(), "a rate of 0 Hz, not 8000 to 96000"},
        {"no channels", [] { WavHeader h; h.channels = 0; h.blockAlign = 0; return h; }(), "0 channels, not 1 or 2"},
        {"1 Hz", [] { WavHeader h; h.rate = 1; return h; }(), "a rate of 1 Hz"},
        {"100 Hz", [] { WavHeader h; h.rate = 100; return h; }(), "a rate of 100 Hz"},
    };
    UseDiskAudio();
    StageFont();
    StageBackground();
    StageSounds();
    const Fixture level = CrateBesideTheStart();
    level.Write("lvl1.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("burst.wav", std::ios::binary) << WavBytes(c.header, std::string(2000, '\x40'));
        std::filesystem::remove("audio.raw");
        Game game;
        ASSERT_TRUE(game.WaitForWindow());
        game.Type("space Left Left");
        std::vector<RgbaImage> broken;
        for (char left : {' ', 'a', '`'})
            broken.push_back(ComposeScreen(BoardText(level.Drawn(1, 1, {{{4, 1}, left}}), 3, 1)));
        EXPECT_LT(ScreenMismatch(game, broken, "hostile_burst"), kSameCell);
        game.Type("q space");
        EXPECT_EQ(game.WaitForExit(kPrompt), 0);
        EXPECT_GE(FirstSound(AudioFrom(0)), 0) << "the bomb's own sound was heard";
        const std::string log = ReadLog();
        int errors = 0;
        for (const std::string& line : SplitLines(log)) errors += line.rfind("Error", 0) == 0;
        EXPECT_EQ(errors, 1) << log;
        EXPECT_TRUE(Contains(log, "Error opening sound: burst.wav: " + std::string(c.reason))) << log;
    }
}

// The shipped level 2 (crates among pillars, no enemies), read and drawn by the real
// program; its frame with a fresh bomb is the README's screenshot.
TEST(GamePlay, AShippedLevelIsDrawnAsItsFileSays)
{
    StageFont();
    StageBackground();
    std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/lvl2.txt", "lvl1.txt");
    const Fixture level = Fixture::Read("lvl1.txt");

    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(level.Drawn(level.startX, level.startY), 3, 0)),
                             "shipped_level"),
              kSameCell);
    game.Type("space Up Up");
    Keep(game.Screenshot(), "game_frame.png");
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// The code of the level file at path.
std::string CodeOfFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return EncodeLevel(ParseLevel(ReadLevelLines(file)));
}

// --play plays the one level given as a code, a link or a file, in place of lvl1.txt:
// its board first, and after its exit the game is over.
TEST(GamePlay, PlayPlaysTheOneLevelOfACodeALinkOrAFileThenEnds)
{
    StageFont();
    StageBackground();
    std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/lvl2.txt", "lvl1.txt");
    Fixture level = Fixture::Corridor();
    level.Put(3, 1, '9');
    level.Write("corridor.txt");
    const std::string code = CodeOfFile("corridor.txt");
    for (const std::string& given : {code, "https://example.org/krummbolt/#level=" + code, std::string("corridor.txt")}) {
        SCOPED_TRACE(given);
        Game game({KRUMMBOLT_PROGRAM, "--play", given});
        ASSERT_TRUE(game.WaitForWindow());
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(level.Drawn(1, 1), 3, 0)), "played_start"), kSameCell);
        game.Type("Right Right");
        const std::string board = BoardText(level.Drawn(2, 1), 3, 0);
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(board + NextLevelWords(), false), "played_won"), kSameCell);
        game.Type("space");
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(board + GameOverWords()), "played_over"), kSameCell);
        game.Type("space");
        EXPECT_EQ(game.WaitForExit(kPrompt), 0);
    }
}

// A shipped level's code shows the board its file does; a code that does not decode is
// said in the log, and the game plays from level 1 as without --play. Level 4 has
// pick-ups and no enemies, so its first screen stands still however slow the machine.
TEST(GamePlay, PlayShowsAShippedLevelFromItsCodeAndABadCodeLeavesTheGameAsItIs)
{
    StageFont();
    StageBackground();
    const std::string shipped = std::string(KRUMMBOLT_STAGE_DIR) + "/lvl4.txt";
    const Fixture four = Fixture::Read(shipped);
    {
        Game game({KRUMMBOLT_PROGRAM, "--play", CodeOfFile(shipped)});
        ASSERT_TRUE(game.WaitForWindow());
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(four.Drawn(four.startX, four.startY), 3, 0)),
                                 "played_shipped"),
                  kSameCell);
        game.Type("q space");
        EXPECT_EQ(game.WaitForExit(kPrompt), 0);
    }
    std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/lvl2.txt", "lvl1.txt");
    const Fixture one = Fixture::Read("lvl1.txt");
    const std::string cut = CodeOfFile(shipped).substr(0, 50);
    Game game({KRUMMBOLT_PROGRAM, "--play", cut});
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(one.Drawn(one.startX, one.startY), 3, 0)), "bad_code"),
              kSameCell);
    EXPECT_NE(testing_support::ReadLog().find("Error playing the level of --play: the level code is cut short!"),
              std::string::npos)
        << testing_support::ReadLog();
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// Mines on all four sides of the player burst together in their first cycle and take
// four lives at once: the death screen follows.
Fixture MineTrap()
{
    Fixture f;
    f.startX = 5;
    f.startY = 5;
    f.Put(4, 5, '4').Put(6, 5, '4').Put(5, 4, '4').Put(5, 6, '4');
    return f;
}

TEST(GameScreens, ClosingTheWindowDuringAnyWaitEndsTheProgramPromptly)
{
    struct Case {
        const char* wait;
        Fixture level;
        const char* keys;       // what brings the game to the wait
        std::string words;  // what follows the board's status line during the wait
    };
    Fixture exitNextDoor = Fixture::Corridor();
    exitNextDoor.Put(2, 1, '9');
    const std::vector<Case> cases = {
        {"game over", Fixture::Corridor(), "q", GameOverWords()},
        {"next level", exitNextDoor, "Right", NextLevelWords()},
        {"death", MineTrap(), "", Label("ZGINALES")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        StageFont();
        StageBackground();
        c.level.Write("lvl1.txt");
        Game game;
        ASSERT_TRUE(game.WaitForWindow());
        if (*c.keys) game.Type(c.keys);
        EXPECT_LT(ScreenMismatch(game, WaitingScreens(c.words), "wait", kFirstWordsRow, kLastWordsRow, 8), kSameCell);
        EXPECT_EQ(game.WaitForExit(0.3), -1) << "the wait goes on until a key or a close";
        EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    }
}

}  // namespace
