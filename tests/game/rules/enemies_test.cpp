// SPDX-License-Identifier: Zlib
// The enemies' random walk and their attack on the player.
#include "enemies.h"

#include "bombs.h"
#include "rules_test_support.h"

using namespace rules_test;

namespace {

// Runs MoveEnemies with dice that come up as the rolls say (modulus, value), and
// checks that it drew exactly that many numbers.
void MoveEnemiesWithRolls(const std::vector<std::pair<int, int>>& rolls)
{
    unsigned seed = SeedFor(rolls);
    std::srand(seed);
    MoveEnemies();
    int next = std::rand();
    EXPECT_EQ(next, NumberAfter(seed, static_cast<int>(rolls.size())))
        << "MoveEnemies draws one number per enemy looked at and one per direction";
}

void SetIfOnBoard(int x, int y, char levelChar)
{
    if (OnBoard(x, y)) game.board[x][y].kind = KindOfLevelChar(levelChar);
}

}  // namespace

TEST(Enemies, AnActingEnemyTriesTheRolledWayThenDownThenStays)
{
    struct Case {
        int x, y;
        const char* around;  // left, right, up, down neighbours as level characters
        int direction;       // the second roll, modulo 4
        int toX, toY;
    };
    const Case cases[] = {
        {10, 5, "0000", 1, 9, 5},    // left
        {10, 5, "0000", 2, 11, 5},   // right
        {10, 5, "0000", 3, 10, 4},   // up
        {10, 5, "0000", 0, 10, 6},   // 0 means down
        {10, 5, "5000", 1, 10, 6},   // left blocked by a wall: down instead
        {10, 5, "0300", 2, 10, 6},   // a flame blocks
        {10, 5, "00;0", 3, 10, 6},   // a pick-up blocks
        {10, 5, "0009", 0, 10, 5},   // the exit blocks; d = 0 tries only down
        {10, 5, "6666", 2, 10, 5},   // crates all round: stays
        {0, 5, "0000", 1, 0, 6},     // column 0 cannot go left
        {0, 15, "0000", 1, 0, 15},   // nor down from row 15: stays
        {31, 5, "0000", 2, 31, 6},   // column 31 cannot go right
        {10, 0, "0000", 3, 10, 1},   // row 0 cannot go up
        {10, 15, "5550", 0, 10, 15}, // row 15 never goes down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("enemy at " + std::to_string(c.x) + ", " + std::to_string(c.y) + " around " +
                     c.around + " roll " + std::to_string(c.direction));
        ResetGame();
        game.board[c.x][c.y].kind = CellKind::Enemy;
        SetIfOnBoard(c.x - 1, c.y, c.around[0]);
        SetIfOnBoard(c.x + 1, c.y, c.around[1]);
        SetIfOnBoard(c.x, c.y - 1, c.around[2]);
        SetIfOnBoard(c.x, c.y + 1, c.around[3]);
        MoveEnemiesWithRolls({{20, 0}, {4, c.direction}});
        EXPECT_EQ(game.board[c.toX][c.toY].kind, CellKind::Enemy);
        EXPECT_EQ(CountCells(CellKind::Enemy), 1);
        if (c.toX != c.x || c.toY != c.y) {
            EXPECT_EQ(game.board[c.x][c.y].kind, CellKind::Empty);
        }
    }
}

TEST(Enemies, AFailedRollLeavesTheEnemyAloneWhateverItsSurroundings)
{
    for (int roll : {1, 19}) {
        SCOPED_TRACE(roll);
        ResetGame();
        Place({"020", "212"}, 4, 4);  // the lower pair stands beside a figure
        Board before = game.board;
        MoveEnemiesWithRolls({{20, roll}, {20, roll}, {20, roll}});
        EXPECT_EQ(game.board, before);
    }
}

TEST(Enemies, ABoardWithoutEnemiesDrawsNoNumber)
{
    ResetGame();
    Place({"5678", "9:;4"}, 3, 3);
    Board before = game.board;
    MoveEnemiesWithRolls({});
    EXPECT_EQ(game.board, before);
}

TEST(Enemies, OnlyTheFirstEnemyWhoseRollComesUpActsEvenWhenItCannotMove)
{
    ResetGame();
    game.board[3][1].kind = CellKind::Enemy;     // its roll fails
    Place({"525"}, 9, 15);                       // boxed in on row 15, so it stays
    game.board[20][15].kind = CellKind::Enemy;   // never looked at
    MoveEnemiesWithRolls({{20, 7}, {20, 0}, {4, 2}});
    EXPECT_EQ(game.board[3][1].kind, CellKind::Enemy);
    EXPECT_EQ(game.board[10][15].kind, CellKind::Enemy);
    EXPECT_EQ(game.board[20][15].kind, CellKind::Enemy);
    EXPECT_EQ(CountCells(CellKind::Enemy), 3);
}

TEST(Enemies, AnEnemyBesideThePlayerLightsItsFuseAndTheScanSkipsTheCellToItsRight)
{
    ResetGame();
    Place({"10", "22"}, 5, 4);  // enemy (5,5) with the player above it, enemy (6,5) beside
    Place({"21"}, 9, 5);        // enemy (9,5) with the player on its right
    game.board[3][8].kind = CellKind::Enemy;
    // (5,5) and (9,5) act; (6,5) and the player's cell (10,5) are skipped without a roll;
    // (3,8) rolls and fails.
    MoveEnemiesWithRolls({{20, 0}, {20, 0}, {20, 5}});
    EXPECT_EQ(game.board[5][5], (Cell{CellKind::Enemy, 1, FlameShape::Centre}));
    EXPECT_EQ(game.board[6][5], (Cell{CellKind::Enemy, 0, FlameShape::Centre}));
    EXPECT_EQ(game.board[9][5], (Cell{CellKind::Enemy, 1, FlameShape::Centre}));
    EXPECT_EQ(game.board[3][8].timer, 0);
}

TEST(Enemies, ThePlayerIsBesideOnlyOnTheBoardNotAcrossItsEdges)
{
    struct Case {
        int x, y;              // the enemy
        int playerX, playerY;  // a player that would be its neighbour if the board wrapped
        int toX, toY;          // the roll of 0 sends the enemy down when it can go
    };
    const Case cases[] = {
        {5, 15, 6, 0, 5, 15},
        {6, 0, 5, 15, 6, 1},
        {31, 4, 0, 5, 31, 5},
        {0, 4, 31, 3, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ResetGame();
        game.board[c.x][c.y].kind = CellKind::Enemy;
        game.board[c.playerX][c.playerY].kind = CellKind::Player;
        MoveEnemiesWithRolls({{20, 0}, {4, 0}});
        EXPECT_EQ(game.board[c.toX][c.toY], (Cell{CellKind::Enemy, 0, FlameShape::Centre}));
    }
}

TEST(Enemies, AnEnemyThatFoundThePlayerBurstsAtTheNextPassWithoutScore)
{
    ResetGame();
    game.playerX = 6;
    game.playerY = 5;
    Place({"21"}, 5, 5);
    MoveEnemiesWithRolls({{20, 0}});
    TickBombs();
    EXPECT_EQ(game.board[5][5], (Cell{CellKind::Flame, 0, FlameShape::Centre}));
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.score, 0);
}

TEST(Enemies, AnEnemyMayStepOntoABombWhichBurstsUnderIt)
{
    ResetGame();
    game.board[10][5].kind = CellKind::Enemy;
    game.board[9][5].timer = 20;
    MoveEnemiesWithRolls({{20, 0}, {4, 1}});
    EXPECT_EQ(game.board[9][5], (Cell{CellKind::Enemy, 20, FlameShape::Centre}));
    EXPECT_EQ(game.board[10][5], (Cell{CellKind::Empty, 0, FlameShape::Centre}));

    for (int pass = 1; pass <= 20; ++pass) TickBombs();
    EXPECT_EQ(game.board[9][5], (Cell{CellKind::Flame, 0, FlameShape::Centre}));
    EXPECT_EQ(game.board[10][5].kind, CellKind::Flame);
    EXPECT_EQ(game.score, 0);
}
