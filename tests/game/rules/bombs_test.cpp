// SPDX-License-Identifier: Zlib
// Fuses, bursts and what a flame arm does to each kind of cell.
#include "bombs.h"

#include "rules_test_support.h"

using namespace rules_test;

namespace {

// Lays a bomb on (x, y) that bursts at the next pass.
void ArmNow(int x, int y)
{
    game.board[x][y].timer = 1;
}

}  // namespace

TEST(Bombs, ALaidBombBurstsAtTheTwentyFifthPass)
{
    ResetGame();
    game.board[5][5].timer = 25;
    for (int pass = 1; pass <= 24; ++pass) TickBombs();
    EXPECT_EQ(game.board[5][5], (Cell{CellKind::Empty, 1, FlameShape::Centre}));

    TickBombs();
    EXPECT_EQ(game.board[5][5], (Cell{CellKind::Flame, 0, FlameShape::Centre}));
}

TEST(Bombs, ABurstInOpenFloorHasArmsOfRangeMinusOneCells)
{
    struct Case {
        int blastRange;
        bool mine;
        std::vector<std::string> picture;  // the 9 x 9 cells around the bomb
    };
    const Case cases[] = {
        {1, false, {"000000000", "000000000", "000000000", "000000000", "0000H0000",
                    "000000000", "000000000", "000000000", "000000000"}},
        {2, false, {"000000000", "000000000", "000000000", "0000N0000", "000KHL000",
                    "0000M0000", "000000000", "000000000", "000000000"}},
        {4, false, {"000000000", "0000N0000", "0000J0000", "0000J0000", "0KIIHIIL0",
                    "0000J0000", "0000J0000", "0000M0000", "000000000"}},
        // A Mine bursts with range 4 whatever the player's range, and stays a Mine.
        {2, true, {"000000000", "0000N0000", "0000J0000", "0000J0000", "0KII4IIL0",
                   "0000J0000", "0000J0000", "0000M0000", "000000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.blastRange) + (c.mine ? ", mine" : ""));
        ResetGame();
        game.blastRange = c.blastRange;
        if (c.mine) game.board[10][6].kind = CellKind::Mine;
        ArmNow(10, 6);
        TickBombs();
        EXPECT_EQ(Picture(6, 2, 9, 9), c.picture);
        EXPECT_EQ(game.board[10][6].timer, 0);
        EXPECT_EQ(game.blastRange, c.blastRange);  // a Mine puts the player's range back
        EXPECT_EQ(game.lives, 3);
    }
}

TEST(Bombs, AnArmBurnsStopsOrPassesByTheKindItMeets)
{
    struct Case {
        const char* before;  // the bomb in column 0, then what its right arm meets
        const char* after;
        int points;
    };
    const Case cases[] = {
        {"0000000", "HIIIIL0", 0},  // floor: middle pieces, then the end piece
        {"0500000", "H500000", 0},  // wall
        {"0220000", "HL20000", 2},  // the first enemy burns, the second is untouched
        {"0:00000", "HL00000", 0},  // range pick-up burnt
        {"0;00000", "HL00000", 0},  // life pick-up burnt
        {"0A00000", "HL00000", 0},  // an unknown kind above 9 burns like a pick-up
        {"0.00000", "H.IIIL0", 0},  // an unknown kind below 0 lets the flame through
        {"0700000", "HIIIIL0", 0},  // brush burns, the flame goes on
        {"0800000", "H8IIIL0", 0},  // fence
        {"0900000", "H9IIIL0", 0},  // exit
        {"0100000", "H1IIIL0", 0},  // a standing figure that is not the player
        {"0300000", "HHIIIL0", 0},  // an existing flame keeps its picture
        {"0400000", "H000000", 3},  // a resting Mine becomes a bomb on the floor
        {"0f00000", "H000000", 2},  // a Mine between two bursts, likewise
        {"0600000", "HL00000", 1},  // crate (6 lives: always a flame, see below)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ResetGame();
        game.lives = 6;
        game.blastRange = 6;
        Place({c.before}, 0, 3);
        ArmNow(0, 3);
        TickBombs();
        EXPECT_EQ(Picture(0, 3, 7, 1), std::vector<std::string>{c.after});
        EXPECT_EQ(game.score, c.points);
    }
}

TEST(Bombs, BurnCellReportsWhyAnArmStops)
{
    struct Case {
        int kind;
        int timer;
        int result;
    };
    const Case cases[] = {
        {CellKind::Empty, 0, 0},       {CellKind::Brush, 0, 0},      {CellKind::Player, 0, 0},
        {CellKind::Flame, 0, 0},       {CellKind::Fence, 0, 0},      {CellKind::Exit, 0, 0},
        {-1, 0, 0},                    {-176, 0, 0},                 {CellKind::Enemy, 0, 2},
        {CellKind::Mine, 0, 4},        {CellKind::Wall, 0, 5},       {CellKind::Crate, 0, 6},
        {CellKind::MineRearm, 0, 54},  {CellKind::RangeBonus, 0, 10}, {CellKind::LifeBonus, 0, 10},
        {12, 0, 10},                   {53, 0, 10},                  {79, 0, 10},
        {CellKind::Empty, 7, 3},       {CellKind::Wall, 1, 3},       {CellKind::Mine, 25, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " timer " + std::to_string(c.timer));
        ResetGame();
        game.lives = 6;
        game.board[10][10] = Cell{c.kind, c.timer, FlameShape::Centre};
        EXPECT_EQ(BurnCell(10, 10, 1, FlameDir::Right, 0), c.result);
    }

    ResetGame();
    for (std::pair<int, int> offBoard : {std::make_pair(-1, 0), std::make_pair(32, 0),
                                         std::make_pair(0, -1), std::make_pair(0, 16)})
        EXPECT_EQ(BurnCell(offBoard.first, offBoard.second, 1, FlameDir::Left, 1), 48);
    game.playerX = 3;
    game.playerY = 4;
    EXPECT_EQ(BurnCell(3, 4, 1, FlameDir::Up, 1), 1);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.board[3][4].shape, FlameShape::UpperEnd);
}

TEST(Bombs, ABrokenCrateLeavesWhatOneRollModulo25Says)
{
    struct Case {
        int roll;
        int kind;
    };
    const Case cases[] = {{0, CellKind::RangeBonus}, {1, CellKind::LifeBonus}, {2, CellKind::Flame},
                          {24, CellKind::Flame}};
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll));
        unsigned seed = SeedFor({{25, c.roll}});
        ResetGame();
        game.lives = 5;  // the highest count at which crates still roll
        game.blastRange = 8;
        Place({"066"}, 4, 5);
        ArmNow(4, 5);
        std::srand(seed);
        TickBombs();
        EXPECT_EQ(game.board[5][5].kind, c.kind);
        EXPECT_EQ(game.board[6][5].kind, CellKind::Crate);  // the arm stopped at the first
        EXPECT_EQ(game.score, 1);
        int next = std::rand();
        EXPECT_EQ(next, NumberAfter(seed, 1)) << "exactly one number is drawn";
    }
}

TEST(Bombs, ACrateDrawsNoNumberWithMoreThanFiveLivesOrARangeAboveEight)
{
    for (std::pair<int, int> livesAndRange :
         {std::make_pair(6, 2), std::make_pair(3, 9), std::make_pair(30, 20)}) {
        SCOPED_TRACE(std::to_string(livesAndRange.first) + " lives, range " +
                     std::to_string(livesAndRange.second));
        ResetGame();
        game.lives = livesAndRange.first;
        game.blastRange = livesAndRange.second;
        Place({"06"}, 4, 5);
        ArmNow(4, 5);
        std::srand(77);
        TickBombs();
        EXPECT_EQ(game.board[5][5].kind, CellKind::Flame);
        EXPECT_EQ(game.board[5][5].shape, FlameShape::RightEnd);
        EXPECT_EQ(game.score, 1);
        int next = std::rand();
        EXPECT_EQ(next, NumberAfter(77, 0)) << "no number is drawn";
    }
}

TEST(Bombs, AnArmedCellReachedFromAnySideBurstsAtTheNextPass)
{
    struct Case {
        int dx, dy;  // where the second bomb lies from the first
        int shape;   // the end shape the arm leaves on it
    };
    const Case cases[] = {{-1, 0, FlameShape::LeftEnd},
                          {1, 0, FlameShape::RightEnd},
                          {0, -1, FlameShape::UpperEnd},
                          {0, 1, FlameShape::LowerEnd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        ResetGame();
        ArmNow(10, 5);
        game.board[10 + c.dx][5 + c.dy].timer = 15;
        TickBombs();
        const Cell& second = game.board[10 + c.dx][5 + c.dy];
        EXPECT_EQ(second, (Cell{CellKind::Empty, 1, c.shape}));

        TickBombs();
        EXPECT_EQ(second, (Cell{CellKind::Flame, 0, FlameShape::Centre}));
    }
}

TEST(Bombs, AReachedArmedMineBurstsAsAMineAndAnArmedEnemyScoresNothing)
{
    ResetGame();
    Place({"042"}, 10, 5);
    ArmNow(10, 5);
    game.board[11][5].timer = 12;  // an armed Mine
    game.board[10][6].kind = CellKind::Enemy;
    game.board[10][6].timer = 5;   // an enemy standing on a bomb
    TickBombs();
    EXPECT_EQ(game.board[11][5], (Cell{CellKind::Mine, 1, FlameShape::RightEnd}));
    EXPECT_EQ(game.board[10][6], (Cell{CellKind::Enemy, 1, FlameShape::LowerEnd}));

    TickBombs();
    EXPECT_EQ(game.board[11][5].kind, CellKind::Mine);
    EXPECT_EQ(game.board[12][5].kind, CellKind::Flame) << "the enemy beside the Mine burns";
    EXPECT_EQ(game.board[11][2].kind, CellKind::Flame) << "range 4 reaches three cells";
    EXPECT_EQ(game.board[10][6].kind, CellKind::Flame);
    EXPECT_EQ(game.score, 2) << "only the enemy burnt by the Mine's arm scores";
    EXPECT_EQ(game.blastRange, 2);
}

TEST(Bombs, ADestroyedMineLeavesABombThatThisPassCountsOnlyWhenItLiesAhead)
{
    ResetGame();
    Place({"404"}, 10, 5);
    ArmNow(11, 5);
    TickBombs();
    EXPECT_EQ(game.board[10][5], (Cell{CellKind::Empty, 20, FlameShape::LeftEnd}));
    EXPECT_EQ(game.board[12][5], (Cell{CellKind::Empty, 19, FlameShape::RightEnd}));
    EXPECT_EQ(game.score, 6);
}

TEST(Bombs, ThePlayerLosesALifePerFlameAndStopsTheArm)
{
    ResetGame();
    game.lives = 1;
    game.blastRange = 4;
    game.playerX = 10;
    game.playerY = 5;
    ArmNow(7, 5);   // its right arm: two cells, then the player
    ArmNow(10, 2);  // its down arm likewise
    TickBombs();
    EXPECT_EQ(game.lives, -1);
    EXPECT_EQ(Picture(7, 5, 5, 1), std::vector<std::string>{"HII00"});
    EXPECT_EQ(Picture(10, 2, 1, 5), (std::vector<std::string>{"H", "J", "J", "0", "0"}));
    EXPECT_EQ(game.board[10][5].kind, CellKind::Empty);

    // A bomb under the player costs a life and still sends its arms out.
    ResetGame();
    game.playerX = 10;
    game.playerY = 5;
    ArmNow(10, 5);
    TickBombs();
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(Picture(9, 4, 3, 3), (std::vector<std::string>{"0N0", "KHL", "0M0"}));
}

TEST(Bombs, ArmsStopAtTheBoardEdges)
{
    ResetGame();
    game.blastRange = 4;
    game.playerX = 15;
    game.playerY = 8;
    ArmNow(0, 0);
    ArmNow(31, 15);
    TickBombs();
    EXPECT_EQ(Picture(0, 0, 5, 5),
              (std::vector<std::string>{"HIIL0", "J0000", "J0000", "M0000", "00000"}));
    EXPECT_EQ(Picture(27, 11, 5, 5),
              (std::vector<std::string>{"00000", "0000N", "0000J", "0000J", "0KIIH"}));
    EXPECT_EQ(CountCells(CellKind::Flame), 14);
}
