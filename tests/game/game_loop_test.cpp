// SPDX-License-Identifier: Zlib
// The main loop's handling of a turn: steps, pick-ups, the bomb and quit keys, the
// enemies' every-third-turn pass and the death screen, on a software window of the
// dummy video driver.
#include "game_loop.h"
#include "screen_test_support.h"
#include "test_support.h"

#include "png_file.h"

#include <fstream>

namespace {

using rules_test::Place;
using rules_test::ResetGame;

// The window and the background picture are made once for the whole suite, while the game state is
// set afresh before each test. Both live in the globals engine and game, so a test sees whatever
// an earlier one did to the window.
class GameLoop : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Has to come before Init, because SDL picks its video driver when video is initialised.
        testing_support::UseDummyVideo();
        ASSERT_TRUE(engine.Init(640, 480, 32, 0, Renderer::Software));
        RgbaImage picture(8, 8);
        ASSERT_TRUE(WritePng("tlo.png", picture));
        background = LoadIMG("tlo.png", "");
        ASSERT_TRUE(background->IsOk());
    }
    // Some tests also call this themselves at the top of a loop, so that each case starts from a
    // fresh board with the player at (5, 5).
    void SetUp() override
    {
        ResetGame();
        game.playerX = 5;
        game.playerY = 5;
    }
    // Takes a key event into the engine, as the frame's update does.
    static void TakeKey(SDLKey sym, Uint16 unicode)
    {
        // The pushed event only waits in SDL's queue; the Update after it hands the key to the
        // engine, ready for the next PlayTurn.
        testing_support::PushKey(sym, unicode);
        engine.Update();
    }
    static Texture* background;
};
Texture* GameLoop::background = nullptr;

TEST_F(GameLoop, StepsGoOntoFloorAndPickUpsAndStopAtEverythingElse)
{
    struct Case {
        const char* target;
        char cell;       // level character to the right of the player
        int timer;       // its fuse
        int lives;       // before the step
        bool moves;
        int livesAfter, rangeAfter;
    };
    // The bomb case is plain floor with a fuse of 7, so the fuse alone blocks the step. At 30
    // lives the pick-up is still stepped onto, but the count stays at 30.
    for (const Case& c : {Case{"floor", '0', 0, 3, true, 3, 2}, Case{"a bomb", '0', 7, 3, false, 3, 2},
                          Case{"a wall", '5', 0, 3, false, 3, 2}, Case{"a crate", '6', 0, 3, false, 3, 2},
                          Case{"an enemy", '2', 0, 3, false, 3, 2}, Case{"a fence", '8', 0, 3, false, 3, 2},
                          Case{"an unknown kind", 'A', 0, 3, false, 3, 2},
                          Case{"a range pick-up", ':', 0, 3, true, 3, 3},
                          Case{"a life pick-up", ';', 0, 3, true, 4, 2},
                          Case{"a life pick-up at 30 lives", ';', 0, 30, true, 30, 2}}) {
        SCOPED_TRACE(c.target);
        SetUp();
        Place({std::string(1, c.cell)}, 6, 5);
        game.board[6][5].timer = c.timer;
        game.lives = c.lives;
        // The result is true for a blocked step as well; whether the player moved shows only in
        // the position.
        EXPECT_TRUE(ActOnKey(4));
        EXPECT_EQ(game.playerX, c.moves ? 6 : 5);
        EXPECT_EQ(game.playerY, 5);
        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(game.blastRange, c.rangeAfter);
    }
}

TEST_F(GameLoop, StepsStopAtTheBoardsEdges)
{
    struct Case {
        int key, x, y;
    };
    // Each start lies on the edge its key steps towards: key 4 at x = 31, for example, would lead
    // to column 32 of a board whose columns end at 31.
    for (const Case& c : {Case{1, 4, 0}, Case{2, 4, 15}, Case{3, 0, 4}, Case{4, 31, 4}}) {
        SCOPED_TRACE(c.key);
        SetUp();
        game.playerX = c.x;
        game.playerY = c.y;
        EXPECT_TRUE(ActOnKey(c.key));
        EXPECT_EQ(game.playerX, c.x);
        EXPECT_EQ(game.playerY, c.y);
    }
}

TEST_F(GameLoop, SpaceLaysABombOnlyOnAnUnarmedSquareAndOtherKeysDoNothing)
{
    EXPECT_TRUE(ActOnKey(' '));
    EXPECT_EQ(game.board[5][5].timer, 25);
    // A fuse other than the fresh 25, so that a bomb laid over it would show.
    game.board[5][5].timer = 9;
    EXPECT_TRUE(ActOnKey(' '));
    EXPECT_EQ(game.board[5][5].timer, 9);

    const GameState before = game;
    // 0 and 5 lie just outside the step keys 1 to 4, and a capital Q does not quit as 'q' does.
    for (int key : {0, 5, 6, int{'Q'}, int{'x'}}) {
        EXPECT_TRUE(ActOnKey(key));
        EXPECT_EQ(game.playerX, before.playerX);
        EXPECT_EQ(game.lives, before.lives);
        EXPECT_FALSE(game.gameOver);
        EXPECT_EQ(game.board[5][5], before.board[5][5]);
    }
}

TEST_F(GameLoop, QuitArmsThePlayersSquareForABurstInThisTurn)
{
    EXPECT_TRUE(ActOnKey('q'));
    EXPECT_EQ(game.lives, 0);
    EXPECT_TRUE(game.gameOver);
    // ActOnKey only sets the fuse; the burst is left to the rest of the turn, so 1 can still be
    // read here.
    EXPECT_EQ(game.board[5][5].timer, 1);
    EXPECT_EQ(game.board[5][5].kind, CellKind::Player);
}

TEST_F(GameLoop, EnemiesGetAPassEveryThirdTurn)
{
    // Seven turns give 1, 2, 0, 1, 2, 0, 1, so the counter is seen to wrap twice.
    for (int turn = 1; turn <= 7; ++turn) {
        engine.Update();
        ASSERT_TRUE(PlayTurn(background));
        EXPECT_EQ(game.frameCounter, turn % 3) << "turn " << turn;
        EXPECT_EQ(game.board[5][5].kind, CellKind::Empty) << "the player's square between turns";
    }
}

TEST_F(GameLoop, DeathScreenRestartsTheLevelFromItsFileWithFreshLivesAndNoPoints)
{
    {
        // The inner block closes the stream, which writes the file out before the turn reads it.
        std::ofstream level("lvl2.txt");
        // Row 3 is four floor cells, a crate and 27 more, 32 in all, which puts the crate at
        // board[4][3].
        for (int y = 0; y < 16; ++y) level << (y == 3 ? "00006" + std::string(27, '0') : std::string(32, '0')) << "\n";
        level << "77\n";
    }
    game.level = 2;
    game.lives = -1;
    game.score = 40;
    game.blastRange = 6;
    // A counted turn would make this 2.
    game.frameCounter = 1;
    TakeKey(SDLK_a, 'a');  // a key taken by this turn's update ends the wait at once
    EXPECT_TRUE(PlayTurn(background));
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.blastRange, 2);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.frameCounter, 1) << "a turn with the death screen is not counted";
    EXPECT_EQ(game.playerX, 7);
    EXPECT_EQ(game.board[4][3].kind, CellKind::Crate);
}

// Last in this file: once closed, the window stays closed for the rest of the process.
TEST_F(GameLoop, ClosingTheWindowDuringTheDeathScreenEndsTheTurnAtOnce)
{
    game.lives = 0;
    // Updating before the quit event is pushed leaves that event in the queue, to be met first by
    // the death screen's own wait.
    engine.Update();  // no key in this frame
    testing_support::PushQuit();
    EXPECT_FALSE(PlayTurn(background));
}

}  // namespace
