// SPDX-License-Identifier: Zlib
// The real krummbolt program and a returning player's progress: what a fresh folder
// shows (exactly the game's first frame), the offer to continue after a level was
// reached, the level list, --level, every kind of progress file at start, and the
// pause by "p" and by the window losing the keyboard focus.
#include "game_harness.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr double kPrompt = 3.0;

// Row 1 is a corridor closed by walls, the start at (1, 1); the cells given stand in
// it, in level-file characters.
Fixture Corridor(const std::map<int, char>& cells)
{
    Fixture f;
    for (int x = 0; x < 32; ++x) f.Put(x, 0, '5').Put(x, 2, '5');
    f.Put(0, 1, '5').Put(31, 1, '5');
    for (const auto& [x, c] : cells) f.Put(x, 1, c);
    return f;
}

// Level 1 has its exit two steps away; level 2 is told apart by its crate.
const Fixture kLevelOne = Corridor({{3, '9'}});
const Fixture kLevelTwo = Corridor({{5, '6'}, {7, '9'}});

void StageLevels()
{
    StageFont();
    StageBackground();
    kLevelOne.Write("lvl1.txt");
    kLevelTwo.Write("lvl2.txt");
}

std::string FirstBoard(const Fixture& level)
{
    return BoardText(level.Drawn(level.startX, level.startY), 3, 0);
}

// Plays level 1 into its exit and on to level 2, then leaves the game.
void PlayToLevelTwoAndLeave(Game& game)
{
    game.Type("Right Right");
    ASSERT_LT(ScreenMismatch(game, WaitingScreens(NextLevelWords()), "next", kFirstWordsRow, kLastWordsRow),
              kSameCell);
    game.Type("space");
    ASSERT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelTwo)), "level_two"), kSameCell);
    game.Type("q space");
    ASSERT_EQ(game.WaitForExit(kPrompt), 0);
}

std::string ReadOr(const std::string& path, const std::string& otherwise)
{
    return fs::is_regular_file(path) ? testing_support::ReadFile(path) : otherwise;
}

TEST(GameProgress, AFreshFolderStartsAsEverAndTheLevelReachedIsOfferedNextTime)
{
    StageLevels();
    {
        Game game;
        ASSERT_TRUE(game.WaitForWindow());
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelOne)), "fresh"), kSameCell);
        // The first run of a level has no best before it: the screen is the game's own.
        game.Type("Right Right");
        const std::string board = BoardText(kLevelOne.Drawn(2, 1), 3, 0);
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(board + NextLevelWords(), false), "first_exit"), kSameCell);
        game.Type("space q space");
        ASSERT_EQ(game.WaitForExit(kPrompt), 0);
    }
    const std::string progress = ReadOr("progress.txt", "");
    EXPECT_EQ(progress.rfind("krummbolt progress 1\nhighest 2\nlevel 1 time ", 0), 0) << progress;

    Game again;
    ASSERT_TRUE(again.WaitForWindow());
    EXPECT_LT(ScreenMismatch(again, ComposeScreen(FirstBoard(kLevelOne) + OfferWords(2)), "offer"), kSameCell);
    again.Type("k");
    EXPECT_LT(ScreenMismatch(again, ComposeScreen(FirstBoard(kLevelTwo)), "continued"), kSameCell);
    again.Type("q space");
    EXPECT_EQ(again.WaitForExit(kPrompt), 0);
}

TEST(GameProgress, AnyOtherKeyClosesTheOfferAndLevelOnePlaysOn)
{
    StageLevels();
    std::ofstream("progress.txt") << "krummbolt progress 1\nhighest 2\n";
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelOne) + OfferWords(2)), "offer"), kSameCell);
    game.Type("Right");
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(kLevelOne.Drawn(2, 1), 3, 0)), "closed"), kSameCell);
    game.Type("k");  // no longer the offer's: it does nothing
    Game::Pause(0.3);
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(kLevelOne.Drawn(2, 1), 3, 0)), "k_ignored"), kSameCell);
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(GameProgress, TheListShowsTheLevelsReachedWithTheirBestsAndStartsTheChosenOne)
{
    StageLevels();
    Corridor({{9, '9'}}).Write("lvl3.txt");
    std::ofstream("progress.txt") << "krummbolt progress 1\nhighest 3\nlevel 1 time 250 points 7\n"
                                     "level 2 time 99 points 0\n";
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    game.Type("l");
    auto list = [](int chosen) {
        std::string text = "\n\t" + Label("WYBIERZ") + Label("POZIOM") + "\n\n";
        const std::string bests[] = {Label("CZAS") + Time(250) + Label("PUNKTY") + Number(7),
                                     Label("CZAS") + Time(99) + Label("PUNKTY") + Number(0), ""};
        for (int level = 1; level <= 3; ++level)
            text += "\t" + std::string(level == chosen ? "\\" : " ") + Number(level) + bests[level - 1] + "\n";
        return ComposeScreen(text);
    };
    EXPECT_LT(ScreenMismatch(game, list(3), "list"), kSameCell);
    game.Type("Escape");  // back to level 1 as it was, the offer still under it
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelOne) + OfferWords(3)), "back"), kSameCell);
    game.Type("l");
    EXPECT_LT(ScreenMismatch(game, list(3), "list_again"), kSameCell);
    game.Type("Up Up Up Down");
    EXPECT_LT(ScreenMismatch(game, list(2), "list_two"), kSameCell);
    game.Type("Return");
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelTwo)), "chosen"), kSameCell);
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// A run faster than the level's best: the next-level screen shows its time beside the
// best, which it now is, marked new; the file keeps the most points apart from the time.
TEST(GameProgress, ANewBestTimeIsShownOnTheNextLevelScreenAndKept)
{
    StageLevels();
    std::ofstream("progress.txt") << "krummbolt progress 1\nhighest 2\nlevel 1 time 99999 points 5\n";
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelOne) + OfferWords(2)), "offer"), kSameCell);
    game.Type("Right Right");
    ASSERT_LT(ScreenMismatch(game, WaitingScreens(NextLevelWords()), "next", kFirstWordsRow, kFirstWordsRow), kSameCell);
    int frames = 0, points = -1;
    const std::string progress = ReadOr("progress.txt", "");
    ASSERT_EQ(std::sscanf(progress.c_str(), "krummbolt progress 1\nhighest 2\nlevel 1 time %d points %d", &frames,
                          &points),
              2)
        << progress;
    EXPECT_LT(frames, 99999);
    EXPECT_EQ(points, 5);
    const std::string words = NextLevelWords() + "\n" + Label("CZAS") + Time(frames) + Label("REKORD") + Time(frames) +
                              Label("NOWY");
    EXPECT_LT(ScreenMismatch(game, WaitingScreens(words), "new_best", kFirstWordsRow, kLastWordsRow), kSameCell);
    game.Type("space q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(GameProgress, LevelOptionStartsAtALevelReachedAndRefusesOneThatIsNot)
{
    StageLevels();
    std::ofstream("progress.txt") << "krummbolt progress 1\nhighest 2\n";
    {
        Game game({KRUMMBOLT_PROGRAM, "--level", "2"});
        ASSERT_TRUE(game.WaitForWindow());
        EXPECT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelTwo)), "level_option"), kSameCell);
        game.Type("q space");
        EXPECT_EQ(game.WaitForExit(kPrompt), 0);
    }
    for (const char* level : {"3", "0", "two"}) {
        SCOPED_TRACE(level);
        Game refused({KRUMMBOLT_PROGRAM, "--level", level});
        EXPECT_EQ(refused.WaitForExit(20), 64);
        EXPECT_TRUE(testing_support::Contains(testing_support::ReadLog(), "Error in the command line: "));
    }
    EXPECT_EQ(testing_support::ReadFile("progress.txt"), "krummbolt progress 1\nhighest 2\n");
}

// Whatever the progress file holds at start, the game starts, plays on to level 2 and
// keeps what the player had.
TEST(GameProgress, EveryProgressFileLetsTheGamePlayAndLosesNothing)
{
    const std::string newer = "krummbolt progress 9\nhighest 30\nmedals 4\n";
    // Larger than the file-size limit the game is given, so that no new one can be
    // written in its place, as on a full disk.
    std::string large = "krummbolt progress 1\nhighest 1\n";
    for (int level = 2; level <= 400; ++level) large += "level " + std::to_string(level) + " time 1000 points 10\n";
    struct Case {
        const char* name;
        const char* text;         // null: no file; "/": a folder in its place
        const char* highestAfter; // the highest level the file then names; null: unchanged
        bool setAside;            // the old file kept beside as progress.txt.damaged
        bool cannotWrite = false; // the game runs with a file-size limit below the file's size
    };
    for (const Case& c : {Case{"missing", nullptr, "highest 2", false},
                          Case{"empty", "", "highest 2", true},
                          Case{"damaged", "krummbolt progress 1\nhighest 7\nlevel 3 time 1", "highest 2", true},
                          Case{"newer", newer.c_str(), nullptr, false},
                          Case{"a folder", "/", nullptr, false},
                          Case{"not writable", large.c_str(), nullptr, false, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all("progress.txt");
        fs::remove_all("progress.txt.damaged");
        if (c.text && std::string(c.text) == "/") fs::create_directory("progress.txt");
        else if (c.text) std::ofstream("progress.txt", std::ios::binary) << c.text;
        StageLevels();
        std::vector<std::string> command = {KRUMMBOLT_PROGRAM};
        if (c.cannotWrite) command = {"sh", "-c", "ulimit -f 16; exec \"$0\"", KRUMMBOLT_PROGRAM};
        Game game(command);
        ASSERT_TRUE(game.WaitForWindow());
        ASSERT_LT(ScreenMismatch(game, ComposeScreen(FirstBoard(kLevelOne)), "start"), kSameCell);
        PlayToLevelTwoAndLeave(game);
        if (HasFatalFailure()) return;
        if (c.cannotWrite) {
            EXPECT_TRUE(testing_support::Contains(testing_support::ReadLog(),
                                                  "Error saving progress file progress.txt: File too large!"))
                << testing_support::ReadLog();
        }
        if (c.highestAfter) {
            EXPECT_NE(ReadOr("progress.txt", "").find(c.highestAfter), std::string::npos);
        } else if (c.text && std::string(c.text) == "/") {
            EXPECT_TRUE(fs::is_directory("progress.txt"));
        } else {
            EXPECT_EQ(ReadOr("progress.txt", ""), c.text);
        }
        EXPECT_EQ(ReadOr("progress.txt.damaged", "none"), c.setAside ? c.text : "none");
    }
}

// The player two squares from a bomb that will break the crate beside it.
const Fixture kBombLevel = [] {
    Fixture f = Corridor({{4, '6'}});
    f.startX = 3;
    return f;
}();

std::vector<RgbaImage> FusedScreens(const std::string& words)
{
    std::vector<RgbaImage> fused;
    for (char bomb : {'^', '_'})
        fused.push_back(ComposeScreen(BoardText(kBombLevel.Drawn(1, 1, {{{3, 1}, bomb}}), 3, 0) + words));
    return fused;
}

// The screen stands still for well over a fuse while paused, then the bomb bursts.
void ExpectStillThenBurst(Game& game, const std::function<void()>& resume)
{
    ASSERT_LT(ScreenMismatch(game, FusedScreens(PauseWords()), "paused", 0, 29, kPrompt), kSameCell);
    const RgbaImage first = game.Screenshot();
    for (int i = 0; i < 8; ++i) {
        Game::Pause(0.25);
        EXPECT_LT(WorstCellDifference(first, game.Screenshot(), 0, 29), kSameCell) << "moved while paused";
    }
    resume();
    std::vector<RgbaImage> burst;
    for (char left : {' ', 'a', '`'})
        burst.push_back(ComposeScreen(BoardText(kBombLevel.Drawn(1, 1, {{{4, 1}, left}}), 3, 1)));
    EXPECT_LT(ScreenMismatch(game, burst, "burst"), kSameCell);
}

TEST(GamePause, PHoldsEverythingStillAndTheGameGoesOnFromThere)
{
    StageFont();
    StageBackground();
    kBombLevel.Write("lvl1.txt");
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    game.Type("space Left Left p");
    ExpectStillThenBurst(game, [&] { game.Type("p"); });
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(GamePause, LosingTheKeyboardFocusPausesUntilItComesBack)
{
    StageFont();
    StageBackground();
    kBombLevel.Write("lvl1.txt");
    Game game;
    ASSERT_TRUE(game.WaitForWindow());
    game.Type("space Left Left");
    ASSERT_TRUE(game.LoseFocus());
    ExpectStillThenBurst(game, [&] { ASSERT_TRUE(game.RegainFocus()); });
    game.Type("q space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

}  // namespace
