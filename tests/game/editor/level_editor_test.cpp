// SPDX-License-Identifier: Zlib
// The level editor's state without a window: strokes as single undo steps, undo and
// redo, the check's verdicts with their reasons and marked squares, an edit clearing
// the verdict, saving only a proven level into the next free file, and bad sources.
#include "bot_runs.h"
#include "level_code.h"
#include "level_editor.h"
#include "turn_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Waits (generously) for the check to give its verdict.
CheckVerdict CheckedVerdict(LevelEditor& editor)
{
    editor.StartCheck();
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (editor.Poll().state == CheckState::Running && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return editor.Poll();
}

// An open board with the exit three squares right of the start.
Level NearExitLevel()
{
    Level level = EmptyLevel();
    level.kinds[3][0] = CellKind::Exit;
    return level;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LevelEditor, AStrokeIsOneUndoStepAndRedoReplaysIt)
{
    LevelEditor editor;
    editor.BeginStroke();
    for (int x = 2; x <= 5; ++x) editor.PaintAt(x, 7, Paint::Wall);
    editor.PaintAt(5, 7, Paint::Wall);  // over its own paint: nothing new
    editor.EndStroke();
    editor.PaintAt(9, 9, Paint::Crate);  // a click of its own
    EXPECT_TRUE(editor.Unsaved());

    editor.Undo();
    EXPECT_EQ(editor.level().kinds[9][9], CellKind::Empty);
    EXPECT_EQ(editor.level().kinds[5][7], CellKind::Wall);
    editor.Undo();
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(editor.level().kinds[x][7], CellKind::Empty) << x;
    EXPECT_FALSE(editor.CanUndo());

    editor.Redo();
    editor.Redo();
    EXPECT_EQ(editor.level().kinds[3][7], CellKind::Wall);
    EXPECT_EQ(editor.level().kinds[9][9], CellKind::Crate);
    EXPECT_FALSE(editor.CanRedo());

    editor.Undo();
    editor.PaintAt(1, 1, Paint::Exit);  // a new paint drops what could be redone
    EXPECT_FALSE(editor.CanRedo());
}

TEST(LevelEditor, PaintsEveryKindAndMovesTheStartOntoFloor)
{
    LevelEditor editor;
    for (int paint = 0; paint < kPaintCount; ++paint) {
        if (static_cast<Paint>(paint) == Paint::Start) continue;
        editor.PaintAt(paint, 3, static_cast<Paint>(paint));
        EXPECT_EQ(editor.level().kinds[paint][3], KindOfPaint(static_cast<Paint>(paint))) << paint;
    }
    editor.PaintAt(2, 3, Paint::Start);  // on a crate: the crate goes
    EXPECT_EQ(editor.level().startX, 2);
    EXPECT_EQ(editor.level().startY, 3);
    EXPECT_EQ(editor.level().kinds[2][3], CellKind::Empty);
    editor.PaintAt(-1, 3, Paint::Wall);  // off the board: nothing
    editor.PaintAt(kBoardWidth, 0, Paint::Wall);
    editor.Undo();
    EXPECT_EQ(editor.level().startX, 0);
    EXPECT_EQ(editor.level().kinds[2][3], CellKind::Crate);
}

TEST(LevelEditor, CheckGivesTheVerdictWithItsReasonAndSquares)
{
    struct Case {
        const char* name;
        void (*paint)(LevelEditor&);
        CheckState state;
        const char* words;
        std::vector<std::pair<int, int>> marked;
    };
    const Case cases[] = {
        {"empty board", [](LevelEditor&) {}, CheckState::NotWinnable, "NOT WINNABLE NO EXIT", {}},
        {"exit walled in",
         [](LevelEditor& e) {
             e.PaintAt(10, 5, Paint::Exit);
             for (int dx = -1; dx <= 1; ++dx)
                 for (int dy = -1; dy <= 1; ++dy)
                     if (dx || dy) e.PaintAt(10 + dx, 5 + dy, Paint::Wall);
         },
         CheckState::NotWinnable, "NOT WINNABLE THE EXIT IS CLOSED OFF", {{10, 5}}},
        {"start covered",
         [](LevelEditor& e) {
             e.PaintAt(5, 5, Paint::Exit);
             e.PaintAt(0, 0, Paint::Fence);
         },
         CheckState::NotWinnable, "NOT WINNABLE NO START", {{0, 0}}},
        {"exit near the start", [](LevelEditor& e) { e.PaintAt(3, 0, Paint::Exit); }, CheckState::Winnable,
         "WINNABLE BOT WON 20 OF 20 MEDIAN", {}},
    };
    for (const Case& c : cases) {
        LevelEditor editor;
        c.paint(editor);
        const CheckVerdict verdict = CheckedVerdict(editor);
        EXPECT_EQ(verdict.state, c.state) << c.name;
        EXPECT_EQ(verdict.words.rfind(c.words, 0), 0u) << c.name << ": " << verdict.words;
        EXPECT_EQ(verdict.marked, c.marked) << c.name;
    }
}

TEST(LevelEditor, AShippedLevelIsWinnableWithTheBotsRecord)
{
    std::vector<std::string> lines;
    ASSERT_EQ(ReadLevelFile(KRUMMBOLT_LEVELS_DIR "/lvl1.txt", lines), LevelFileRead::Read);
    LevelEditor editor(ParseLevel(lines));
    const CheckVerdict verdict = CheckedVerdict(editor);
    ASSERT_EQ(verdict.state, CheckState::Winnable) << verdict.words;
    EXPECT_EQ(verdict.botRuns, kCheckBotRuns);
    EXPECT_GT(verdict.botWins, 0);
    EXPECT_GT(verdict.medianFrames, 0);

    // The run kept for watching is a won one, and replays as it was played.
    Match match = BotRunMatch(editor.level(), verdict.watchSeed);
    bool won = false;
    const TurnHooks hooks{[&won] { return !(won = true); }, [&match] { SettleBoard(match.board); }};
    for (int key : verdict.watchKeys)
        if (!PlayFrame(match, key, hooks)) break;
    EXPECT_TRUE(won);
}

// Without a thread the check goes on in slices, one for every frame: none long (a
// page's frame goes on after each), the progress rising through the proof and each run,
// and the verdict the thread's to the last key of the run to watch.
TEST(LevelEditor, AtTheEditorFramesPaceEveryFrameTakesTheCheckASliceFurtherToTheThreadsVerdict)
{
    std::vector<std::string> lines;
    ASSERT_EQ(ReadLevelFile(KRUMMBOLT_LEVELS_DIR "/lvl1.txt", lines), LevelFileRead::Read);
    for (const Level& level : {ParseLevel(lines), NearExitLevel(), EmptyLevel()}) {
        LevelEditor threaded(level);
        const CheckVerdict expected = CheckedVerdict(threaded);

        LevelEditor sliced(level, CheckPace::EditorFrames);
        sliced.StartCheck();
        int slices = 0, progress = 0;
        auto longest = std::chrono::steady_clock::duration::zero();
        for (; sliced.Poll().state == CheckState::Running && slices < 100000; ++slices) {
            EXPECT_GE(sliced.CheckProgress(), progress);
            progress = sliced.CheckProgress();
            const auto before = std::chrono::steady_clock::now();
            sliced.CheckFurther();
            longest = std::max(longest, std::chrono::steady_clock::now() - before);
        }
        const CheckVerdict& verdict = sliced.Poll();
        EXPECT_EQ(verdict.state, expected.state) << expected.words;
        EXPECT_EQ(verdict.words, expected.words);
        EXPECT_EQ(verdict.watchSeed, expected.watchSeed);
        EXPECT_EQ(verdict.watchKeys, expected.watchKeys);
        EXPECT_LT(longest, std::chrono::seconds(2)) << "a slice of the check froze the frame";
        if (level.kinds == ParseLevel(lines).kinds) {
            EXPECT_GT(slices, 1) << "a shipped level is checked in slices";
        }
    }
}

TEST(LevelEditor, AnEditClearsTheVerdictAndARunningCheck)
{
    LevelEditor editor(NearExitLevel());
    ASSERT_EQ(CheckedVerdict(editor).state, CheckState::Winnable);
    editor.PaintAt(8, 8, Paint::Wall);
    EXPECT_EQ(editor.Poll().state, CheckState::None);
    EXPECT_TRUE(editor.Poll().words.empty());

    editor.StartCheck();
    editor.Undo();  // while the check runs: it is dropped
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(editor.Poll().state, CheckState::None);
}

TEST(LevelEditor, SavesOnlyAProvenLevelIntoTheNextFreeFile)
{
    LevelEditor editor(NearExitLevel());
    std::string name, error;
    EXPECT_FALSE(editor.Save(".", name, error));
    EXPECT_FALSE(error.empty());

    { std::ofstream("lvlC.txt") << "mine\n"; }  // a level of the player's, kept as it is
    ASSERT_EQ(CheckedVerdict(editor).state, CheckState::Winnable);
    ASSERT_TRUE(editor.Save(".", name, error)) << error;
    EXPECT_EQ(name, "lvlD.txt");
    EXPECT_EQ(FileText("lvlC.txt"), "mine\n");
    EXPECT_EQ(FileText("lvlD.txt"), LevelFileText(NearExitLevel()));
    EXPECT_FALSE(editor.Unsaved());

    ASSERT_TRUE(editor.Save(".", name, error)) << error;  // again: the next one
    EXPECT_EQ(name, "lvlE.txt");
    EXPECT_EQ(LevelFileName(kFirstMadeLevel), "lvlC.txt");
}

TEST(LevelEditor, ReadsFilesAndCodesAndRefusesBadOnes)
{
    const Level near = NearExitLevel();
    { std::ofstream("made.txt") << LevelFileText(near); }
    struct Case {
        std::string source;
        bool read;
    };
    const Case cases[] = {
        {"made.txt", true},
        {EncodeLevel(near), true},
        {"https://example.org/krummbolt/#level=" + EncodeLevel(near), true},
        {"missing.txt", false},
        {"no/such/folder", false},
        {"1notacode", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Level level = EmptyLevel();
        std::string error;
        EXPECT_EQ(ReadEditedLevel(c.source, level, error), c.read) << c.source;
        EXPECT_EQ(level.kinds[3][0], c.read ? CellKind::Exit : CellKind::Empty) << c.source;
        EXPECT_EQ(error.empty(), c.read) << c.source << ": " << error;
    }
}

}  // namespace
