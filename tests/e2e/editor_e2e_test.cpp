// SPDX-License-Identifier: Zlib
// The level editor of the real krummbolt program (--edit) under X: the mouse paints by
// clicks and drags, undo and redo by button and key, the check's verdicts in the log,
// watching the bot's run, playing the level at once, saving into the next free level file that the game then plays, leaving with unsaved
// changes only after a yes, and bad input giving an empty board.
#include "game_harness.h"
#include "level_code.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace e2e;

namespace {

constexpr double kPrompt = 3.0;
constexpr double kCheckSeconds = 60.0;  // the proof and the bot's runs on a loaded machine
const std::string kEditorCaption = std::string(kGameCaption) + " (editor)";

// The window pixel at the middle of text cell (column, row).
int Middle(int cell)
{
    return cell * 16 + 8;
}

// The middle of board square (x, y): the board starts in column 2, row 2.
void ClickSquare(Game& game, int x, int y)
{
    game.Click(Middle(2 + x), Middle(2 + y));
}

void DragSquares(Game& game, int fromX, int fromY, int toX, int toY)
{
    game.Drag(Middle(2 + fromX), Middle(2 + fromY), Middle(2 + toX), Middle(2 + toY));
}

// The buttons under the paints, in row 21: UNDO from column 2, REDO from 7, CHECK from
// 12, SAVE from 18.
void ClickButton(Game& game, int column)
{
    game.Click(Middle(column), Middle(21));
}
constexpr int kUndoButton = 2;
constexpr int kCheckButton = 12;

// Waits (generously) for the log to hold text.
bool LogHas(const std::string& text, double seconds)
{
    for (double waited = 0; waited < seconds; waited += 0.1) {
        if (testing_support::ReadLog().find(text) != std::string::npos) return true;
        Game::Pause(0.1);
    }
    return false;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Stage()
{
    StageFont();
    StageBackground();
}

TEST(Editor, TheMousePaintsUndoRedoCheckWatchPlayAndSaveIntoTheNextFreeFileWhichTheGamePlays)
{
    Stage();
    { std::ofstream("lvlC.txt") << "a level of the player's\n"; }
    Game editor({KRUMMBOLT_PROGRAM, "--edit"}, kEditorCaption);
    ASSERT_TRUE(editor.WaitForWindow());
    ASSERT_TRUE(LogHas("Editor: started", kPrompt));

    editor.Type("9");
    ClickSquare(editor, 3, 0);              // the exit, three squares right of the start
    editor.Click(Middle(2 + 2 * 1), Middle(19));  // the wall, from the row of paints
    DragSquares(editor, 0, 2, 5, 2);        // a wall under the way to the exit
    ClickSquare(editor, 1, 0);              // a wall on the way
    ClickButton(editor, kUndoButton);       // and off again
    editor.Type("ctrl+z ctrl+y");           // the drag off and back
    ClickSquare(editor, 20, 10);
    editor.Type("ctrl+z");

    Level expected{};
    expected.startX = expected.startY = 0;
    expected.kinds[3][0] = CellKind::Exit;
    for (int x = 0; x <= 5; ++x) expected.kinds[x][2] = CellKind::Wall;
    // The board as the game draws it, the player on the start, down to its lower frame.
    Fixture painted;
    painted.Put(3, 0, '9');
    for (int x = 0; x <= 5; ++x) painted.Put(x, 2, '5');
    const RgbaImage paintedScreen = ComposeScreen(BoardText(painted.Drawn(0, 0), 3, 0));
    EXPECT_LT(ScreenMismatch(editor, {paintedScreen}, "painted", 0, 18), kSameCell);

    ClickButton(editor, kCheckButton);
    ASSERT_TRUE(LogHas("Editor check: WINNABLE BOT WON 20 OF 20", kCheckSeconds)) << testing_support::ReadLog();
    editor.Type("ctrl+w");  // the bot's first run, to its exit
    EXPECT_TRUE(LogHas("Editor: watched the bot's run 1\n", kPrompt)) << testing_support::ReadLog();

    // Played at once: the game's board, the exit, and back to the level as it was.
    editor.Type("ctrl+p");
    EXPECT_LT(ScreenMismatch(editor, ComposeScreen(BoardText(painted.Drawn(0, 0), 3, 0)), "played"), kSameCell);
    editor.Type("Right Right Right");
    EXPECT_TRUE(LogHas("Editor: played the level, won", kPrompt)) << testing_support::ReadLog();
    EXPECT_LT(ScreenMismatch(editor, {paintedScreen}, "after_play", 0, 18), kSameCell);

    editor.Type("ctrl+s");
    ASSERT_TRUE(LogHas("Editor: saved as lvlD.txt, code " + EncodeLevel(expected), kPrompt))
        << testing_support::ReadLog();
    EXPECT_EQ(FileText("lvlD.txt"), LevelFileText(expected));
    EXPECT_EQ(FileText("lvlC.txt"), "a level of the player's\n");
    editor.Type("Escape");  // saved: it leaves at once
    EXPECT_EQ(editor.WaitForExit(kPrompt), 0);

    const Fixture saved = Fixture::Read("lvlD.txt");
    Game game({KRUMMBOLT_PROGRAM, "--play", "lvlD.txt"});
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(BoardText(saved.Drawn(0, 0), 3, 0)), "saved_start"), kSameCell);
    game.Type("Right Right Right");  // into the exit
    const std::string board = BoardText(saved.Drawn(2, 0), 3, 0);
    EXPECT_LT(ScreenMismatch(game, ComposeScreen(board + NextLevelWords(), false), "saved_won"), kSameCell);
    game.Type("space space");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

TEST(Editor, TheCheckSaysWhyALevelCannotBeWonAndSavesNothing)
{
    Stage();
    Game editor({KRUMMBOLT_PROGRAM, "--edit"}, kEditorCaption);
    ASSERT_TRUE(editor.WaitForWindow());
    ASSERT_TRUE(LogHas("Editor: started", kPrompt));
    editor.Type("Return");
    EXPECT_TRUE(LogHas("Editor check: NOT WINNABLE NO EXIT", kCheckSeconds)) << testing_support::ReadLog();

    editor.Type("9");
    ClickSquare(editor, 31, 15);  // the exit in the corner, walled in
    editor.Type("1");
    DragSquares(editor, 30, 15, 30, 14);
    ClickSquare(editor, 31, 14);
    editor.Type("Return");
    EXPECT_TRUE(LogHas("Editor check: NOT WINNABLE THE EXIT IS CLOSED OFF", kCheckSeconds))
        << testing_support::ReadLog();
    editor.Type("ctrl+s");
    EXPECT_TRUE(LogHas("Editor: the level is not saved", kPrompt));
    editor.Type("ctrl+p q");  // played, and left with the game's quit key
    EXPECT_TRUE(LogHas("Editor: played the level, left", kPrompt)) << testing_support::ReadLog();

    editor.Type("Escape");  // unsaved changes: it asks, and another key stays
    editor.Type("a");
    editor.Type("Escape");
    Game::Pause(0.5);
    EXPECT_EQ(editor.WaitForExit(0), -1);
    editor.Type("y");
    EXPECT_EQ(editor.WaitForExit(kPrompt), 0);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().filename().string().rfind("lvl", 0), 0u) << entry.path();
}

TEST(Editor, AMissingFileOrABadCodeIsSaidAndGivesAnEmptyBoard)
{
    Stage();
    for (const char* source : {"missing.txt", "1bad-code", "no/such/folder"}) {
        SCOPED_TRACE(source);
        std::filesystem::remove("Log.txt");
        Game editor({KRUMMBOLT_PROGRAM, "--edit", source}, kEditorCaption);
        ASSERT_TRUE(editor.WaitForWindow());
        EXPECT_TRUE(LogHas("Error editing the level of --edit: ", kPrompt)) << testing_support::ReadLog();
        editor.Type("Return");
        EXPECT_TRUE(LogHas("Editor check: NOT WINNABLE NO EXIT", kCheckSeconds)) << testing_support::ReadLog();
        editor.Type("Escape");
        EXPECT_EQ(editor.WaitForExit(kPrompt), 0);
    }
}

}  // namespace
